#pragma once

#include <QString>
#include <QWidget>
#include <QWindow>

namespace vz4 {

// The title the window's title bar shows, Qt's mark of a modified window
// ("[*]") put in or taken out. A window not shown yet is given its native
// window, which takes the title.
inline QString ShownTitle(QWidget *window)
{
    window->winId();
    const QWindow *handle = window->windowHandle();
    return handle ? handle->title() : QString();
}

} // namespace vz4
