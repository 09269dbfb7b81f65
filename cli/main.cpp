#include "ApplicationName.h"
#include "CommandLine.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name: a backup that cannot be written beside the user
    // file goes into the window's fallback folder.
    QCoreApplication::setApplicationName(kApplicationName);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return CommandLine().run(args);
}
