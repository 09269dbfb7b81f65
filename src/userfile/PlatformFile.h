#pragma once

#include "FileFault.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// The only place that talks to the operating system's file calls directly
// (PlatformFile_posix.cpp, PlatformFile_win.cpp; PlatformFile.cpp holds what
// both share).
namespace PlatformFile {

// Which step of a write failed.
enum class Failure {
    None,
    Write,   // before the target was touched: the new bytes could not be written beside it
    Replace, // the target could not be replaced; it is as it was
    InPlace, // writing into the target itself failed part way: it may hold part of the new bytes
};

struct Result
{
    bool ok = false;
    Failure failure = Failure::None;
    bool inPlace = false; // the new bytes were written into the file itself, not renamed over it
    FileFault fault;      // what failed, when not ok

    static Result done(bool inPlace = false) { return Result{true, Failure::None, inPlace, {}}; }
};

// ok when the user may write the existing file at path: it is opened for
// writing without truncating or creating it, and closed again at once.
Result checkWritable(const QString &path);

// Puts data in place of the file at target (a symbolic link is followed, so
// the link stays a link). As a rule a new file is written in target's folder,
// flushed to the disk, given target's permission bits and owner, and renamed
// over target, so target holds either its old bytes or the new ones whatever
// happens. Where a rename would lose something, data is instead written into
// target itself and flushed: when target has other hard links, when its owner
// or group cannot be given to a new file, or when no new file can be made in
// its folder. When such a write fails part way, target is given original
// again (the bytes it held); failure InPlace says that this did not succeed.
// On every failure no new file is left behind (on Windows, but for the one
// case where the old file is already gone: the new one then stays, named by
// the fault's keptPath).
Result replaceContents(const QString &target, QByteArrayView data, QByteArrayView original);

// Writes data to a new file at path, which must not exist yet: an existing
// file is never replaced (failure Write, existed true). The file is flushed
// to the disk before it appears under its name where the system allows it,
// so it is complete or absent.
struct NewFileResult : Result
{
    bool existed = false;
};
NewFileResult writeNewFile(const QString &path, QByteArrayView data);

// Standard output and standard error take the bytes written to them as they
// are (on Windows the C runtime would otherwise put a CR before every LF, so
// an export would differ from the same export made on Linux).
void useBinaryStandardStreams();

// Test seam: each step below passes through a hook that a test may set; the
// program never sets one. The steps from TempCreate to BackupReadBack are
// operations: the hook returns 0 to let one go on, or the system error code
// it is to fail with (errno on POSIX, a Windows error code on Windows); for
// the read-backs, kAlterRead makes the piece read differ from the file. The
// other steps are points reached, where a test may stop the process; what
// the hook returns there is ignored.
namespace Seam {
enum class Step {
    TempCreate,     // making the new file beside the target (before any write)
    AnonymousTemp,  // making a new file (or a backup) without a name first (O_TMPFILE)
    Write,          // each write into the new file or into the target
    Sync,           // each flush of the new file or the target to the disk
    Rename,         // putting the new file in place of the target
    BackupWrite,    // each write into a new file of writeNewFile
    BackupSync,     // its flush
    ReadBack,       // each piece read back after a store
    BackupReadBack, // each piece of a backup read back
    Written,        // all new bytes written (new file or in place), not yet flushed
    Synced,         // flushed, not yet renamed
    Replaced,       // renamed over the target (or written in place and flushed)
    BackupMade,     // writeNewFile done
    ReadBackDone,   // the read-back after a store done
};
inline constexpr int kAlterRead = -1;
using Hook = std::function<int(Step)>;
// An empty hook removes the one set.
void setHook(Hook hook);
// What the hook says for step (0 without a hook).
int at(Step step);
} // namespace Seam

// ok when the file at path holds exactly expected. Read in small pieces,
// without a second copy of the file in memory; each piece passes the seam
// as step (ReadBack or BackupReadBack).
Result compareWithFile(const QString &path, QByteArrayView expected, Seam::Step step);

} // namespace PlatformFile
