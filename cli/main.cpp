#include "CommandLine.h"
#include "shell/text/ApplicationName.h"
#include "userfile/PlatformFile.h"

#include <QCoreApplication>

using namespace vz4;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name: a backup that cannot be written beside the user
    // file goes into the window's fallback folder.
    QCoreApplication::setApplicationName(kApplicationName);
    // Exports and messages are UTF-8 with LF line ends on every system.
    PlatformFile::useBinaryStandardStreams();
    // Paths keep every byte they were given.
    QStringList args = PlatformFile::commandLineArguments(argc, argv);
    args.removeFirst();
    return CommandLine().run(args);
}
