#include "ListBoxEntries.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace {

QListWidgetItem *makeItem(const ListEntry &entry)
{
    auto *item = new QListWidgetItem(entry.text);
    item->setData(Qt::UserRole, entry.record);
    return item;
}

} // namespace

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
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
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
    const QSignalBlocker blocker(m_list);
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const ListEntry &entry : entries) {
        m_list->addItem(makeItem(entry));
    }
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
    m_list->insertItem(row, makeItem(entry));
}

void ListBoxEntries::remove(int row)
{
    const QSignalBlocker blocker(m_list);
    delete m_list->takeItem(row);
}

void ListBoxEntries::onSelectionChanged(std::function<void()> handler)
{
    QObject::connect(m_list, &QListWidget::currentRowChanged, m_list,
                     [handler = std::move(handler)](int) { handler(); });
}
