#pragma once

#include <QByteArrayView>
#include <QString>

// The only place that talks to the operating system's file calls directly
// (PlatformFile_posix.cpp, PlatformFile_win.cpp).
namespace PlatformFile {

struct Result
{
    bool ok = false;
    QString error;
};

// Writes data to a new file in target's folder, flushes it to the disk, gives
// it target's permission bits (and owner, where allowed), and renames it over
// target. On failure the new file is removed and target is untouched.
Result replaceAtomically(const QString &target, QByteArrayView data);

} // namespace PlatformFile
