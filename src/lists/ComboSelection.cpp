#include "ComboSelection.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVariant>

#include <algorithm>

namespace vz4 {

namespace {

std::optional<int> CodeOf(const QComboBox *combo, int index)
{
    bool ok = false;
    const int code = combo->itemData(index, Qt::UserRole).toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return code;
}

} // namespace

QComboBox *CreateValueCombo(const QString &objectName, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // A Windows drop-down combo does not complete typed text; inline completion would show an
    // entry's caption that is not selected. The combo box makes its own completer for a text
    // field that has none, and setEditable builds the drop-down list at once; the pages hold
    // some fifty of these combo boxes, so the text field comes with a stand-in completer that is
    // taken away (and deleted by the text field) again, and the list is built when it first drops
    // down.
    auto *edit = new QLineEdit(combo);
    edit->setCompleter(new QCompleter(edit));
    combo->setLineEdit(edit);
    combo->setCompleter(nullptr);
    // Sized as setEditable sizes it: to the empty box, a size kept when entries are added.
    combo->adjustSize();
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

bool HasSelectedEntry(const QComboBox *combo)
{
    if (combo == nullptr) {
        return false;
    }
    const int index = combo->currentIndex();
    return index >= 0 && index < combo->count() && combo->currentText() == combo->itemText(index);
}

std::optional<int> SelectedCode(const QComboBox *combo)
{
    if (!HasSelectedEntry(combo)) {
        return std::nullopt;
    }
    return CodeOf(combo, combo->currentIndex());
}

bool SelectCode(QComboBox *combo, int code)
{
    if (combo == nullptr) {
        return false;
    }
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (CodeOf(combo, i) == code) {
            found = i;
            break;
        }
    }
    combo->setCurrentIndex(found);
    // setCurrentIndex leaves typed text alone when the index does not move.
    const QString text = found >= 0 ? combo->itemText(found) : QString();
    if (combo->isEditable() && combo->currentText() != text) {
        combo->setEditText(text);
    }
    return found >= 0;
}

void AddEntry(QComboBox *combo, const QString &caption, int code)
{
    if (combo == nullptr) {
        return;
    }
    combo->addItem(caption, QVariant(code));
}

void AddEntries(QComboBox *combo, const QStringList &captions, const QList<int> &codes)
{
    if (combo == nullptr) {
        return;
    }
    Q_ASSERT(captions.size() == codes.size());
    const qsizetype n = std::min(captions.size(), codes.size());
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (model == nullptr || combo->modelColumn() != 0 || combo->count() + n > combo->maxCount()) {
        for (qsizetype i = 0; i < n; ++i) {
            AddEntry(combo, captions.at(i), codes.at(i));
        }
        return;
    }
    // The items QComboBox::addItem makes, added to its model in one insertion.
    QList<QStandardItem *> items;
    items.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        auto *item = new QStandardItem(captions.at(i));
        item->setData(QVariant(codes.at(i)), Qt::UserRole);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
}

} // namespace vz4
