#pragma once

// What the controls of a screen show, taken from the editor's window and put
// into the floor's plain widgets (StartScreen.cpp), which hold the same
// controls in the same order: the floors of a load and of a record switch
// put the same entries and values into the same kinds of widgets, with the
// same settings and the same visibility, as the window does.

#include "ScreenCode.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QMetaObject>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

#include <functional>

namespace vz4 {

namespace ScreenState {

// The controls inside root, in the order ScreenCode writes them: the widgets
// that show a value (text boxes, combo boxes, list boxes, check boxes,
// labels), depth first.
inline void walk(QWidget *root, QList<QWidget *> &out)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(root)) {
        for (int t = 0; t < tabs->count(); ++t) {
            walk(tabs->widget(t), out);
        }
        return;
    }
    const QString cls = ScreenCode::qtClassOf(root);
    if (cls == QLatin1String("QWidget") || cls == QLatin1String("QFrame") ||
        cls == QLatin1String("QGroupBox")) {
        for (QObject *child : root->children()) {
            auto *c = qobject_cast<QWidget *>(child);
            if (c && !c->isWindow()) {
                walk(c, out);
            }
        }
        return;
    }
    if (qobject_cast<QLineEdit *>(root) || qobject_cast<QComboBox *>(root) ||
        qobject_cast<QListWidget *>(root) || qobject_cast<QCheckBox *>(root) ||
        qobject_cast<QRadioButton *>(root) || qobject_cast<QLabel *>(root)) {
        out << root;
    }
}

inline QList<QWidget *> Controls(QWidget *root)
{
    QList<QWidget *> out;
    walk(root, out);
    return out;
}

// What one control shows.
struct Value
{
    QString text;   // text box, label, check box caption, combo box text
    int index = -1; // combo box or list box selection
    bool checked = false;
    QStringList entries; // combo box or list box
    QList<int> codes;    // combo box: each entry's code, -1 without one

    bool operator==(const Value &) const = default;
};

inline Value ValueOf(const QWidget *w)
{
    Value v;
    if (const auto *text = qobject_cast<const QLineEdit *>(w)) {
        v.text = text->text();
    } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
        v.text = label->text();
    } else if (const auto *box = qobject_cast<const QAbstractButton *>(w)) {
        v.text = box->text();
        v.checked = box->isChecked();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        v.text = combo->currentText();
        v.index = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i) {
            v.entries << combo->itemText(i);
            const QVariant data = combo->itemData(i);
            v.codes << (data.isValid() ? data.toInt() : -1);
        }
    } else if (const auto *list = qobject_cast<const QListWidget *>(w)) {
        v.index = list->currentRow();
        for (int row = 0; row < list->count(); ++row) {
            v.entries << list->item(row)->text();
        }
    }
    return v;
}

// One operation of the window as the floor repeats it: per control, its
// value afterwards and whether the operation filled its entries anew.
struct Work
{
    QList<Value> values;
    QList<bool> refilled;

    int refilledCount() const { return int(refilled.count(true)); }
    // The part of the controls from first, count of them.
    Work mid(qsizetype first, qsizetype count) const
    {
        return {values.mid(first, count), refilled.mid(first, count)};
    }
};

// Runs operation on the window and takes what it did to the controls inside root.
inline Work Record(QWidget *root, const std::function<void()> &operation)
{
    const QList<QWidget *> controls = Controls(root);
    QList<bool> refilled(controls.size(), false);
    QList<QMetaObject::Connection> connections;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QAbstractItemModel *model = nullptr;
        if (auto *combo = qobject_cast<QComboBox *>(controls.at(i))) {
            model = combo->model();
        } else if (auto *list = qobject_cast<QListWidget *>(controls.at(i))) {
            model = list->model();
        }
        if (model) {
            connections << QObject::connect(model, &QAbstractItemModel::rowsInserted,
                                            [&refilled, i] { refilled[i] = true; });
        }
    }
    operation();
    for (const QMetaObject::Connection &c : connections) {
        QObject::disconnect(c);
    }
    Work work;
    work.refilled = refilled;
    for (QWidget *w : controls) {
        work.values << ValueOf(w);
    }
    return work;
}

// Puts what work did into the floor's controls (those of Controls(root) for
// the floor's root): the entries filled anew where the window filled them
// (cleared, then added the plain way), then every value set. A value the
// control shows already is set again, as the window sets it again; Qt does
// nothing for it on both sides.
inline void Apply(const QList<QWidget *> &controls, const Work &work)
{
    for (qsizetype i = 0; i < controls.size() && i < work.values.size(); ++i) {
        QWidget *w = controls.at(i);
        const Value &v = work.values.at(i);
        if (auto *text = qobject_cast<QLineEdit *>(w)) {
            text->setText(v.text);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            label->setText(v.text);
        } else if (auto *box = qobject_cast<QAbstractButton *>(w)) {
            box->setText(v.text);
            box->setChecked(v.checked);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (work.refilled.at(i)) {
                combo->clear();
                for (qsizetype k = 0; k < v.entries.size(); ++k) {
                    if (v.codes.at(k) >= 0) {
                        combo->addItem(v.entries.at(k), v.codes.at(k));
                    } else {
                        combo->addItem(v.entries.at(k));
                    }
                }
            }
            combo->setCurrentIndex(v.index);
            if (combo->isEditable()) {
                combo->setEditText(v.text);
            }
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            if (work.refilled.at(i)) {
                list->clear();
                list->addItems(v.entries);
            }
            list->setCurrentRow(v.index);
        }
    }
}

// Reads back what a commit of the shown record reads: every text, check and
// selection of the controls.
inline qsizetype ReadBack(const QList<QWidget *> &controls)
{
    qsizetype sum = 0;
    for (QWidget *w : controls) {
        if (auto *text = qobject_cast<QLineEdit *>(w)) {
            sum += text->text().size();
        } else if (auto *box = qobject_cast<QAbstractButton *>(w)) {
            sum += box->isChecked();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            sum += combo->currentIndex() + combo->currentText().size();
        }
    }
    return sum;
}

} // namespace ScreenState

} // namespace vz4
