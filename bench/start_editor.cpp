// The editor as it starts: the settings file given as the only argument names
// the user file, which the window loads before it is shown. The window closes
// (writing its settings, as a close by the user does) once it has been painted.
// Exits with 2 when the program had anything to tell the user.

#include "CloseOnFirstPaint.h"
#include "QuietPrompts.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

using namespace vz4;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vz4editor.Vz4Editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.vz4editor.Vz4Editor")));
    const QStringList arguments = QApplication::arguments();
    QuietPrompts prompts;
    MainWindow window(MainWindow::Options{&prompts, arguments.value(1)});
    window.start();
    window.show();
    const CloseOnFirstPaint closer(&window);
    const int status = app.exec();
    if (!prompts.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompts.messages.join(QLatin1Char('\n'))));
        return 2;
    }
    return status;
}
