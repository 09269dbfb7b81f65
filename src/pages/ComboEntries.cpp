#include "ComboEntries.h"

#include "lists/ComboSelection.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace vz4 {

ComboEntries::ComboEntries(const QString &objectName, QWidget *parent)
    : m_combo(CreateValueCombo(objectName, parent))
{}

QWidget *ComboEntries::widget() const
{
    return m_combo;
}

int ComboEntries::count() const
{
    return m_combo->count();
}

QString ComboEntries::text(int row) const
{
    return m_combo->itemText(row);
}

int ComboEntries::record(int row) const
{
    bool ok = false;
    const int number = m_combo->itemData(row).toInt(&ok);
    return ok ? number : -1;
}

int ComboEntries::currentRow() const
{
    return HasSelectedEntry(m_combo) ? m_combo->currentIndex() : -1;
}

void ComboEntries::setCurrentRow(int row)
{
    if (row == m_combo->currentIndex() && row >= 0 && !HasSelectedEntry(m_combo)) {
        // The entry is current but its text was typed over: show it again.
        m_combo->setEditText(m_combo->itemText(row));
        return;
    }
    m_combo->setCurrentIndex(row);
}

void ComboEntries::setEntries(const QList<ListEntry> &entries)
{
    m_handledText.reset();
    QStringList texts;
    QList<int> records;
    texts.reserve(entries.size());
    records.reserve(entries.size());
    for (const ListEntry &entry : entries) {
        texts.append(entry.text);
        records.append(entry.record);
    }
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    AddEntries(m_combo, texts, records);
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(QString());
}

void ComboEntries::setText(int row, const QString &text)
{
    m_handledText.reset();
    const QSignalBlocker blocker(m_combo);
    const QString edit = m_combo->currentText();
    m_combo->setItemText(row, text);
    // Qt copies a changed current entry's text into the edit field; the edit
    // text changes only where the caller says so.
    if (m_combo->currentText() != edit) {
        m_combo->setEditText(edit);
    }
}

void ComboEntries::insert(int row, const ListEntry &entry)
{
    m_handledText.reset();
    const QSignalBlocker blocker(m_combo);
    m_combo->insertItem(row, entry.text, entry.record);
}

void ComboEntries::remove(int row)
{
    m_handledText.reset();
    const QSignalBlocker blocker(m_combo);
    m_combo->removeItem(row);
}

void ComboEntries::setEditText(const QString &text)
{
    m_combo->setEditText(text);
}

void ComboEntries::onSelectionChanged(std::function<void()> handler)
{
    // Choosing an entry sets the combo's text first, then its index: the
    // handler ran for that very entry and text already when the index follows.
    QObject::connect(m_combo, &QComboBox::editTextChanged, m_combo,
                     [this, handler](const QString &text) {
                         m_handledText = HandledText{m_combo->currentIndex(), text};
                         handler();
                     });
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, m_combo, [this, handler](int index) {
        const bool handled = m_handledText && m_handledText->index == index &&
                             m_handledText->text == m_combo->currentText();
        m_handledText.reset();
        if (!handled) {
            handler();
        }
    });
}

} // namespace vz4
