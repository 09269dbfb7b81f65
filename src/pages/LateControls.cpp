#include "LateControls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QList>
#include <QWidget>

namespace vz4 {

namespace LateControls {

void showMade(QWidget *holder)
{
    if (!holder->isVisible()) {
        return;
    }
    // A control made inside a visible widget waits to be shown; one that was
    // hidden on purpose stays hidden.
    for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            child->show();
        }
    }
    // Showing them changed size hints (a combo box measures its entries when
    // first shown): every layout from the innermost out takes them now rather
    // than in a later pass of the event loop.
    const QList<QWidget *> made = holder->findChildren<QWidget *>();
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        if (QLayout *layout = (*it)->layout()) {
            layout->activate();
        }
    }
    fitAround(holder);
}

void fitAround(QWidget *holder)
{
    // Each widget around holder, out to the window, which may have to grow:
    // as the event loop would, with the request it posts to each.
    for (QWidget *w = holder; w; w = w->parentWidget()) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(w, &request);
        if (w->isWindow()) {
            break;
        }
    }
}

} // namespace LateControls

} // namespace vz4
