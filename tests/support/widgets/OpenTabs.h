#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTabWidget>
#include <QWidget>

namespace vz4 {

// Opens every tab of the shown main window and every inner tab of its pages
// once, then the first ones again, as a user looking at each of them does:
// every page and inner tab has then made its controls. The tests find the
// controls of every page after it; the benchmarks of loads and stores
// measure the window with all of them made.
inline void OpenEveryTab(QWidget *window)
{
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("stbForm"));
    if (!tabs) {
        return;
    }
    // The controls a tab makes as it opens are shown by the event loop, as
    // they are before the user reaches them.
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        for (QTabWidget *inner : tabs->widget(t)->findChildren<QTabWidget *>()) {
            for (int i = 0; i < inner->count(); ++i) {
                inner->setCurrentIndex(i);
            }
            inner->setCurrentIndex(0);
        }
        QCoreApplication::processEvents();
    }
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
}

} // namespace vz4
