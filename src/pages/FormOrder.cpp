/*
 * Walks a page's layouts, collects the widgets that take Tab in one list, then chains them with
 * setTabOrder(). Within a layout, a label waits from item to item until a control can become its
 * buddy. The walk must be complete before finish() links the list. A widget that stands in no
 * layout is not reached, apart from the pages of a QTabWidget.
 */
#include "FormOrder.h"

#include "pages/RecordNameLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>

#include <algorithm>
#include <vector>

namespace vz4 {

namespace FormOrder {

namespace {

// The caption of a label, without the accelerator marks a caption may carry.
QString captionOf(const QLabel *label)
{
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Whether Tab stops at the widget itself (a combo box, list, text box, numeric field, button).
bool takesTab(const QWidget *w)
{
    // The proxy's policy decides, since it receives the focus. StrongFocus contains the TabFocus
    // bit and passes; ClickFocus does not.
    const QWidget *target = w->focusProxy() ? w->focusProxy() : w;
    return (target->focusPolicy() & Qt::TabFocus) != 0;
}

class Walker
{
public:
    void visitWidget(QWidget *w)
    {
        if (w->isWindow()) {
            return;
        }
        // Tested before takesTab(): a tab widget takes Tab itself, so that branch would return
        // without visiting its pages.
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            m_order.push_back(tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                visitContainer(tabs->widget(i));
            }
            return;
        }
        if (takesTab(w)) {
            // A numeric field takes the focus in its text box.
            m_order.push_back(w->focusProxy() ? w->focusProxy() : w);
            return;
        }
        visitContainer(w);
    }

    void visitContainer(QWidget *w)
    {
        if (QLayout *layout = w->layout()) {
            visitLayout(layout);
        }
    }

    void visitLayout(QLayout *layout)
    {
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            visitGrid(grid);
            return;
        }
        QLabel *pending = nullptr;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            pending = visitItem(item, pending);
        }
    }

    void visitGrid(QGridLayout *grid)
    {
        struct Cell
        {
            int row;
            int column;
            QLayoutItem *item;
        };
        std::vector<Cell> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells.push_back({row, column, grid->itemAt(i)});
        }
        // Layout items come in the order they were added, so a field added at (0,1) before its
        // label at (0,0) is put behind it here. Items sharing a cell keep their added order.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        QLabel *pending = nullptr;
        int pendingRow = -1;
        for (const Cell &cell : cells) {
            // A label at the end of one row must not name the first control of the next.
            if (cell.row != pendingRow) {
                pending = nullptr;
            }
            pending = visitItem(cell.item, pending);
            pendingRow = cell.row;
        }
    }

    // Visits one item; returns the label that waits for the next cell's control.
    QLabel *visitItem(QLayoutItem *item, QLabel *pending)
    {
        // A nested layout ends the wait of a label before it, so labels pair only within their own
        // layout.
        if (QLayout *inner = item->layout()) {
            visitLayout(inner);
            return nullptr;
        }
        QWidget *w = item->widget();
        if (!w) {
            return pending;
        }
        if (qobject_cast<RecordNameLabel *>(w)) {
            // The name a field's number stands for is no caption of the next control.
            return pending;
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // A buddy set earlier is kept, and such a label does not wait for another control.
            return label->buddy() ? nullptr : label;
        }
        if (pending && takesTab(w)) {
            pending->setBuddy(w);
            // A name the control already has wins over the caption.
            if (w->accessibleName().isEmpty()) {
                w->setAccessibleName(captionOf(pending));
            }
        }
        visitWidget(w);
        return nullptr;
    }

    void finish(QWidget *anchor)
    {
        if (anchor && !m_order.empty() && m_order.front() != anchor) {
            QWidget::setTabOrder(anchor, m_order.front());
        }
        // Each call places the second widget behind the first, so the links run front to back:
        // anchor-A, A-B, B-C.
        for (size_t i = 1; i < m_order.size(); ++i) {
            QWidget::setTabOrder(m_order[i - 1], m_order[i]);
        }
    }

private:
    std::vector<QWidget *> m_order;
};

} // namespace

void apply(QWidget *page, QWidget *anchor)
{
    Walker walker;
    walker.visitContainer(page);
    walker.finish(anchor);
}

} // namespace FormOrder

} // namespace vz4
