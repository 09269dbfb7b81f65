/*
 * Tells whether the controls of a form differ from what they last showed. watch() connects the
 * controls and stores their state as the baseline, markShown() takes the current state as the new
 * baseline, and compare() runs on each change signal and keeps count of the controls that differ.
 * edited() goes out for each change that is not quiet, changedTurned() when the overall answer
 * flips.
 */
#include "EditWatch.h"

#include "controls/uctUDText.h"
#include "lists/ComboSelection.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace vz4 {

namespace {

// What a commit takes from the control.
QVariant stateOf(const QWidget *control)
{
    if (const auto *field = qobject_cast<const uctUDText *>(control)) {
        return field->value();
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
        // Text typed over an entry gives -1 even if the index stays, so it counts as a change.
        return HasSelectedEntry(combo) ? combo->currentIndex() : -1;
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
        return box->isChecked();
    }
    if (const auto *text = qobject_cast<const QLineEdit *>(control)) {
        return text->text();
    }
    return {};
}

// The text box of a numeric field or of a combo box belongs to that control.
bool isPartOfAnother(const QLineEdit *text)
{
    // Watching the inner text box too would count one edit twice.
    const QWidget *owner = text->parentWidget();
    return qobject_cast<const uctUDText *>(owner) || qobject_cast<const QComboBox *>(owner);
}

} // namespace

EditWatch::EditWatch(QObject *parent) : QObject(parent)
{}

void EditWatch::watch(QWidget *root, const QList<const QWidget *> &ignored)
{
    // Finds nested controls, but just those that exist now. After more are made, watch() can be
    // called again: controls already in m_index are skipped.
    const QList<QWidget *> controls = root->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (m_index.contains(control) || ignored.contains(control)) {
            continue;
        }
        const size_t index = m_watched.size();
        // Captures the index, not a reference, because adding entries may move them in memory.
        const auto onChange = [this, index] { compare(index); };
        if (auto *field = qobject_cast<uctUDText *>(control)) {
            connect(field, &uctUDText::Change, this, onChange);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            connect(combo, &QComboBox::currentIndexChanged, this, onChange);
            connect(combo, &QComboBox::editTextChanged, this, onChange);
        } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
            connect(box, &QAbstractButton::toggled, this, onChange);
        } else if (auto *text = qobject_cast<QLineEdit *>(control);
                   text && !text->isReadOnly() && !isPartOfAnother(text)) {
            connect(text, &QLineEdit::textChanged, this, onChange);
        } else {
            continue;
        }
        m_index.insert(control, index);
        m_watched.push_back({control, stateOf(control)});
    }
}

void EditWatch::markShown()
{
    // Read before the reset, while the signal waits until all entries are up to date.
    const bool was = changed();
    for (Watched &w : m_watched) {
        w.shown = stateOf(w.control);
        w.changed = false;
    }
    m_changedCount = 0;
    if (was) {
        emit changedTurned();
    }
}

void EditWatch::compare(size_t index)
{
    // A change made while quiet stays uncounted until the control changes again or markShown()
    // takes it as the baseline.
    if (isQuiet()) {
        return;
    }
    Watched &w = m_watched[index];
    const bool now = stateOf(w.control) != w.shown;
    emit edited();
    // The count moves only when this control flips. Typing "ab" over "a" adds 1, typing on to
    // "abc" adds nothing, and going back to "a" takes 1 off.
    if (now == w.changed) {
        return;
    }
    const bool was = changed();
    w.changed = now;
    m_changedCount += now ? 1 : -1;
    if (changed() != was) {
        emit changedTurned();
    }
}

} // namespace vz4
