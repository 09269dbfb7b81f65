#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace vz4 {

// Closes a window once any part of it has been painted for the first time:
// the end of a start-up as the user sees it. The start-up programs of the
// benchmarks quit through it.
class CloseOnFirstPaint : public QObject
{
public:
    explicit CloseOnFirstPaint(QWidget *window) : m_window(window)
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_painted = true;
            QTimer::singleShot(0, m_window, &QWidget::close);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_painted = false;
};

} // namespace vz4
