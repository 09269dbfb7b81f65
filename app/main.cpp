#include "ApplicationName.h"
#include "CommandLine.h"
#include "MainWindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vz4editor.Vz4Editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.vz4editor.Vz4Editor")));
    const QString userFile = UserFileFromCommandLine(QApplication::arguments());
    MainWindow window;
    window.start(userFile);
    window.show();
    return app.exec();
}
