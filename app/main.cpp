/*
 * Sets up the Qt application, hands the user file taken from the command line to the main window,
 * and returns the event loop's result as the exit code.
 */
#include "shell/CommandLine.h"
#include "shell/EditorIcon.h"
#include "shell/MainWindow.h"
#include "shell/text/ApplicationName.h"
#include "userfile/PlatformFile.h"

#include <QApplication>

using namespace vz4;

int main(int argc, char *argv[])
{
    // Has to exist before the first widget is made.
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vz4editor.Vz4Editor"));
    QApplication::setWindowIcon(EditorIcon());
    const QString userFile =
        UserFileFromCommandLine(PlatformFile::commandLineArguments(argc, argv));
    MainWindow window;
    window.start(userFile);
    window.show();
    return app.exec();
}
