#pragma once

// The editor's window as a user first sees it, as vz_start_editor shows it:
// started on the synthetic PK sample (written into dir as User1.vzp, with a
// settings file naming it), shown, and painted once.

#include "BenchFiles.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <memory>

class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QWidget *window) : m_window(window)
    {
        QApplication::instance()->installEventFilter(this);
    }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_seen = true;
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_seen = false;
};

// The window, or none when the sample cannot be written or the window does
// not paint within ten seconds.
inline std::unique_ptr<MainWindow> StartFirstScreen(QuietPrompts &prompts, const QTemporaryDir &dir)
{
    const QString path = WriteSample(dir, Sample::makeSample(Sample::Edition::Pk));
    const QString ini = path.isEmpty() ? QString() : WritePkSettings(dir, path);
    if (ini.isEmpty()) {
        return nullptr;
    }
    auto window = std::make_unique<MainWindow>(MainWindow::Options{&prompts, ini});
    const PaintSeen painted(window.get());
    window->start();
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (!painted.seen() && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!painted.seen()) {
        return nullptr;
    }
    QApplication::processEvents();
    return window;
}
