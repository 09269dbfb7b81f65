// The start-up floor: the editor's first screen built with plain Qt classes
// (StartScreen.cpp), with the editor's application settings, shown, and
// closed once it has been painted.

#include "CloseOnFirstPaint.h"
#include "StartScreen.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>

using namespace vz4;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vz4editor.Vz4Editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.vz4editor.Vz4Editor")));
    QMainWindow window;
    BuildStartScreen(window);
    window.show();
    const CloseOnFirstPaint closer(&window);
    return app.exec();
}
