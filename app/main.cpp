#include "CommandLine.h"
#include "MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString userFile = UserFileFromCommandLine(QApplication::arguments());
    MainWindow window;
    window.start(userFile);
    window.show();
    return app.exec();
}
