#include "ListBoxEntries.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>

ListBoxEntries::ListBoxEntries(const QString &objectName, QWidget *parent)
    : m_list(new QListWidget(parent))
{
    m_list->setObjectName(objectName);
    m_list->setUniformItemSizes(true);
}

QWidget *ListBoxEntries::widget() const
{
    return m_list;
}

int ListBoxEntries::count() const
{
    return m_list->count();
}

QString ListBoxEntries::text(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->text() : QString();
}

int ListBoxEntries::record(int row) const
{
    return row >= 0 && row < m_records.size() ? m_records.at(row) : -1;
}

int ListBoxEntries::currentRow() const
{
    return m_list->currentRow();
}

void ListBoxEntries::setCurrentRow(int row)
{
    m_list->setCurrentRow(row);
}

void ListBoxEntries::setEntries(const QList<ListEntry> &entries)
{
    QStringList texts;
    texts.reserve(entries.size());
    m_records.clear();
    m_records.reserve(entries.size());
    for (const ListEntry &entry : entries) {
        texts.append(entry.text);
        m_records.append(entry.record);
    }
    const QSignalBlocker blocker(m_list);
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(texts);
    m_list->setCurrentRow(-1);
    m_list->setUpdatesEnabled(true);
}

void ListBoxEntries::setText(int row, const QString &text)
{
    if (QListWidgetItem *item = m_list->item(row)) {
        item->setText(text);
    }
}

void ListBoxEntries::insert(int row, const ListEntry &entry)
{
    const QSignalBlocker blocker(m_list);
    row = qBound(0, row, int(m_records.size()));
    m_records.insert(row, entry.record);
    m_list->insertItem(row, entry.text);
}

void ListBoxEntries::remove(int row)
{
    if (row < 0 || row >= m_records.size()) {
        return;
    }
    const QSignalBlocker blocker(m_list);
    m_records.remove(row);
    delete m_list->takeItem(row);
}

void ListBoxEntries::onSelectionChanged(std::function<void()> handler)
{
    QObject::connect(m_list, &QListWidget::currentRowChanged, m_list,
                     [handler = std::move(handler)](int) { handler(); });
}
