#pragma once

#include <QString>
#include <QStringList>

namespace vz4 {

// The user file named on the command line ("vz4editor [PATH]", as the desktop
// entry passes it), as an absolute path with every byte it was given
// (arguments as PlatformFile::commandLineArguments gives them); empty when
// none is named. "--help"
// prints the usage and ends the program, as does an unknown option.
QString UserFileFromCommandLine(const QStringList &arguments);

} // namespace vz4
