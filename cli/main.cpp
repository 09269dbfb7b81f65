#include "CommandLine.h"
#include "PlatformFile.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Exports and messages are UTF-8 with LF line ends on every system.
    PlatformFile::useBinaryStandardStreams();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return CommandLine().run(args);
}
