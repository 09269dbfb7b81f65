#pragma once

#include <QByteArrayView>
#include <QString>

// The only place that talks to the operating system's file calls directly
// (PlatformFile_posix.cpp, PlatformFile_win.cpp).
namespace PlatformFile {

// Which step of a replacement failed: before the rename (the new bytes could
// not be written beside target) or the rename itself.
enum class Failure { None, Write, Replace };

struct Result
{
    bool ok = false;
    QString error;
    Failure failure = Failure::None;
};

// ok when the user may write the existing file at path: it is opened for
// writing without truncating or creating it, and closed again at once.
Result checkWritable(const QString &path);

// Writes data to a new file in target's folder, flushes it to the disk, gives
// it target's permission bits (and owner, where allowed), and renames it over
// target. On failure the new file is removed and target is untouched.
Result replaceAtomically(const QString &target, QByteArrayView data);

} // namespace PlatformFile
