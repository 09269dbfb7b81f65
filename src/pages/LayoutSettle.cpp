#include "LayoutSettle.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace vz4 {

namespace {

// Counts the layout requests handled while it lives.
class LayoutRequestCount : public QObject
{
public:
    LayoutRequestCount() { QCoreApplication::instance()->installEventFilter(this); }
    int take() { return std::exchange(m_count, 0); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            ++m_count;
        }
        return false;
    }

private:
    int m_count = 0;
};

void HandleLayoutRequests(LayoutRequestCount &handled)
{
    // A request handled may post one for the widget above or below it; the
    // widget tree is far less deep than this.
    for (int pass = 0; pass < 64; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (handled.take() == 0) {
            break;
        }
    }
}

} // namespace

void SettleLayouts(QWidget *built)
{
    // A hidden widget's controls are shown and laid out with it.
    if (!built->isVisible()) {
        return;
    }
    QList<QWidget *> controls = built->findChildren<QWidget *>();
    controls.prepend(built);
    // A new control has a polish request waiting, and, when it was added to
    // the layout of a shown widget, the call that shows it.
    for (QWidget *control : std::as_const(controls)) {
        QCoreApplication::sendPostedEvents(control, QEvent::PolishRequest);
        QCoreApplication::sendPostedEvents(control, QEvent::MetaCall);
    }
    LayoutRequestCount handled;
    HandleLayoutRequests(handled);
    // A list lays out its entries on a timer, after the first paint; asking
    // where its first entry stands lays them out now, at the list's final size.
    for (QWidget *control : std::as_const(controls)) {
        auto *view = qobject_cast<QAbstractItemView *>(control);
        if (view && view->isVisible() && view->model() && view->model()->rowCount() > 0) {
            view->visualRect(view->model()->index(0, 0, view->rootIndex()));
        }
    }
    HandleLayoutRequests(handled);
    // A control shown asks to be painted in a request of its own, which would
    // come after the paint of the page and paint it a second time.
    for (QWidget *control : std::as_const(controls)) {
        QCoreApplication::sendPostedEvents(control, QEvent::UpdateLater);
    }
}

} // namespace vz4
