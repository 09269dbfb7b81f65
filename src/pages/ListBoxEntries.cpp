/*
 * Backs a record list with a QListWidget and a parallel list of record numbers, one per row. Both
 * change together in setEntries(), insert() and remove(), so that a row means the same entry in
 * either. These three block the widget's signals, so a rebuild does not run the selection handler;
 * a later setCurrentRow() that changes the row does. The folded filter hides items without moving
 * them, and it is applied again wherever a text is set or added.
 */
#include "ListBoxEntries.h"

#include "pages/ListFilter.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>

namespace vz4 {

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
    // Repaints wait for the event loop, so the list is painted once with its
    // new entries; turning its updates off and on again here would repaint
    // all of it, its scroll bars and the frame beneath them at every load.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_list->addItems(texts);
    if (!m_filter.isEmpty()) {
        for (int row = 0; row < m_list->count(); ++row) {
            applyFilter(row);
        }
    }
    // With the current row at -1, the next setCurrentRow(0) is a change and reaches the handler,
    // even if row 0 was current before.
    m_list->setCurrentRow(-1);
}

void ListBoxEntries::setText(int row, const QString &text)
{
    if (QListWidgetItem *item = m_list->item(row)) {
        item->setText(text);
        applyFilter(row);
    }
}

void ListBoxEntries::insert(int row, const ListEntry &entry)
{
    const QSignalBlocker blocker(m_list);
    // The row is clamped once for both lists: with 3 entries, 9 becomes 3 and appends to each.
    row = qBound(0, row, int(m_records.size()));
    m_records.insert(row, entry.record);
    m_list->insertItem(row, entry.text);
    applyFilter(row);
}

void ListBoxEntries::remove(int row)
{
    if (row < 0 || row >= m_records.size()) {
        return;
    }
    const QSignalBlocker blocker(m_list);
    m_records.remove(row);
    // takeItem() hands the item over to the caller, so it is deleted here. Taking the current item
    // moves the current row to a neighbour, which the blocker keeps from the handler.
    delete m_list->takeItem(row);
}

void ListBoxEntries::onSelectionChanged(std::function<void()> handler)
{
    QObject::connect(m_list, &QListWidget::currentRowChanged, m_list,
                     [handler = std::move(handler)](int) { handler(); });
}

bool ListBoxEntries::isShown(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item && !item->isHidden();
}

void ListBoxEntries::setFilter(const QString &typed)
{
    const QString folded = ListFilter::fold(typed);
    // Texts that fold alike, such as あ and ア, need no new pass over the rows.
    if (folded == m_filter) {
        return;
    }
    m_filter = folded;
    m_list->setUpdatesEnabled(false);
    for (int row = 0; row < m_list->count(); ++row) {
        applyFilter(row);
    }
    m_list->setUpdatesEnabled(true);
    if (const QListWidgetItem *current = m_list->currentItem(); current && !current->isHidden()) {
        m_list->scrollToItem(current);
    }
}

void ListBoxEntries::applyFilter(int row)
{
    if (QListWidgetItem *item = m_list->item(row)) {
        item->setHidden(!ListFilter::shows(item->text(), m_filter));
    }
}

void ListBoxEntries::holdWhole(const QString &longest)
{
    // The text, the item's margins on both sides (the style's focus frame and
    // one pixel), the frame of the box and its vertical scroll bar.
    const QStyle *style = m_list->style();
    const int text = m_list->fontMetrics().horizontalAdvance(longest);
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    // With a text of 96 pixels, a focus margin of 3, a frame of 1 and a scroll bar of 16, the
    // width is 96 + 8 + 2 + 16 = 122.
    m_list->setMinimumWidth(text + margins + 2 * m_list->frameWidth() + scrollBar);
}

} // namespace vz4
