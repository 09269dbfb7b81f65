#include "CommandLine.h"
#include "PlatformFile.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Paths keep every byte they were given.
    QStringList args = PlatformFile::commandLineArguments(argc, argv);
    args.removeFirst();
    return CommandLine().run(args);
}
