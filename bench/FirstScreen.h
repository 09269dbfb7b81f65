#pragma once

// The editor's window as a user first sees it, as vz_start_editor shows it:
// started on the synthetic PK sample (written into dir as User1.vzp, with a
// settings file naming it), shown, and painted once; and the code of the
// start-up floor's screens written from it (StartScreen.cpp).

#include "BenchFiles.h"
#include "BenchWindow.h"
#include "ScreenCode.h"
#include "StartScreen.h"
#include "support/widgets/OpenTabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace vz4 {

// Tells whether root or a widget inside it has been painted since it was made.
class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QWidget *root) : m_root(root)
    {
        QApplication::instance()->installEventFilter(this);
    }
    bool seen() const { return m_seen; }

    // Processes events until the paint, for at most ten seconds; whether it came.
    bool wait()
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_seen && clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return m_seen;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            m_seen = m_seen || w == m_root || m_root->isAncestorOf(w);
        }
        return false;
    }

private:
    QWidget *m_root;
    bool m_seen = false;
};

// The window, or none when the sample cannot be written or the window does
// not paint.
inline std::unique_ptr<MainWindow> StartFirstScreen(QuietPrompts &prompts, const QTemporaryDir &dir)
{
    const QString path = WriteSample(dir, Sample::makeSample(Sample::Edition::Pk));
    const QString ini = path.isEmpty() ? QString() : WritePkSettings(dir, path);
    if (ini.isEmpty()) {
        return nullptr;
    }
    auto window = std::make_unique<MainWindow>(MainWindow::Options{&prompts, ini});
    PaintSeen painted(window.get());
    window->start();
    window->show();
    if (!painted.wait()) {
        return nullptr;
    }
    QApplication::processEvents();
    return window;
}

// The tabs of the window.
inline QTabWidget *TabsOf(QWidget *window)
{
    return window->findChild<QTabWidget *>(QStringLiteral("stbForm"));
}

// Opens tab t of the window and waits for its page to be painted; false when it is not.
inline bool OpenTab(QWidget *window, int t)
{
    QTabWidget *tabs = TabsOf(window);
    if (!tabs || t >= tabs->count()) {
        return false;
    }
    PaintSeen painted(tabs->widget(t));
    tabs->setCurrentIndex(t);
    const bool seen = painted.wait();
    QApplication::processEvents();
    return seen;
}

// The code of StartScreen.cpp from the window at its first paint: its first
// screen, each further tab's page as it is first opened (in turn), and the
// whole window once every tab and inner tab has been opened. Empty when a tab
// does not open.
inline QString WriteStartScreens(MainWindow *window)
{
    QStringList functions;
    functions << ScreenCode::Writer().window(window, QStringLiteral("BuildStartScreen"));
    for (int t = 1; t < kScreenTabs; ++t) {
        if (!OpenTab(window, t)) {
            return QString();
        }
        functions << ScreenCode::Writer().page(TabsOf(window)->widget(t),
                                               QStringLiteral("BuildOpenedTab%1").arg(t));
    }
    OpenEveryTab(window);
    QApplication::processEvents();
    functions << ScreenCode::Writer().window(window, QStringLiteral("BuildFullScreen"));
    return ScreenCode::File(functions);
}

} // namespace vz4
