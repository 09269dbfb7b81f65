#pragma once

#include "userfile/FileFault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace vz4 {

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

// File names are bytes on POSIX, and not every name is valid text: a path
// keeps each byte that is not part of a valid UTF-8 sequence as the lone
// surrogate U+DC80 + byte (U+DC80 to U+DCFF), which no valid text holds, so
// that every name comes back to its very bytes. Qt's own file classes would
// turn such a name into another file's name: every call on a user file's
// path goes through this layer. On Windows names are UTF-16 and a QString
// holds them as they are; both functions are then plain UTF-8.
QString decodeName(QByteArrayView bytes);
QByteArray encodeName(const QString &path);
// The program's arguments, argv[0] first, each with every byte it was
// given (on Windows: QCoreApplication::arguments()). Needs the application
// object.
QStringList commandLineArguments(int argc, char **argv);
// The path as text for a message: each byte kept as a lone surrogate shows
// as U+FFFD.
QString displayName(const QString &path);

// A path as a file dialog gives it, which shows each byte that is no text
// as U+FFFD and returns that: path itself when it names something or holds
// no U+FFFD, else the one entry of its folder that shows as its file name,
// or path again when no entry or several do.
QString resolveShownName(const QString &path);

// What stat says of path: errorCode 0 when it names something (regular tells
// whether a regular file), else the system's error code (ENOENT, ELOOP,
// ENAMETOOLONG, ... on POSIX, a Windows error code on Windows).
struct Probe
{
    int errorCode = 0;
    bool regular = false;

    bool missing() const;     // nothing at the path (or a folder on its way is missing)
    bool linkLoop() const;    // symbolic links that lead round in a circle
    bool nameTooLong() const; // the path or one of its names is too long
};
Probe probe(const QString &path);

// The absolute path with every symbolic link resolved; empty with the
// system's error code in errorCode when there is none.
QString canonicalPath(const QString &path, int &errorCode);

// Opens the regular file at path for reading into file (which then owns the
// handle). A FIFO or device in its place is never waited on: it fails as
// CheckKind.
Result openToRead(const QString &path, QFile &file);

// The user file's permission bits (POSIX mode & 0777), or -1 where the
// system keeps none (Windows).
int permissionBits(const QString &path);

// Makes folder and any missing folder on its way; the last one with mode
// (POSIX permission bits, -1 for the default), the others with the default.
// made lists the folders this call made, the deepest last, so that a caller
// that ends up not using them can remove them again (removeFolders).
bool makeFolders(const QString &folder, int mode, QStringList &made);
// Removes the given empty folders, the last first.
void removeFolders(const QStringList &folders);

// A file name made of fileName and affixes of the given length (in the
// system's units: bytes on POSIX, UTF-16 units on Windows) that a folder can
// hold (255 units): fileName itself when it fits, else its start, "~" and
// eight hexadecimal digits made from the whole name, so that two long names
// give two names. Returns the part that stands for fileName.
QString fittedStem(const QString &fileName, qsizetype affixLength);
// The length of name in the system's units.
qsizetype nameLength(const QString &name);
inline constexpr qsizetype kMaxNameLength = 255;

// Held from a store's re-read of the user file through its replace and
// read-back, so that two stores of one file (two windows, a window and
// vz4cli) never run at once. The lock is held on a lock file beside the
// user file, ".User1.vz.lock", which the rename of the user file does not
// touch: an exclusive flock on POSIX, the file itself opened without sharing
// (and deleted on close) on Windows. The lock file is removed again when the
// lock is released. Where that folder takes no lock file, the user file
// itself is locked (flock; LockFileEx on a byte beyond its end on Windows; a
// store there is written in place, so the locked file stays the user file). A file
// system that has no locks at all gives an unheld lock: the store goes on as
// it would without one.
class StoreLock
{
public:
    StoreLock() = default;
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;
    ~StoreLock();

    bool held() const { return m_handle != kNoHandle; }

private:
    friend Result lockForStore(const QString &target, StoreLock &lock);
    static constexpr qintptr kNoHandle = -1;
    qintptr m_handle = kNoHandle; // a descriptor on POSIX, a HANDLE on Windows
    QString m_lockFile;           // the lock file to remove on release, if any
};

// How long a store waits for another store of the same file to end.
inline constexpr int kLockWaitMs = 3000;

// Takes lock for target (a canonical path), waiting up to kLockWaitMs for a
// store that holds it. Failure Write with operation Lock when another store
// still holds it after the wait.
Result lockForStore(const QString &target, StoreLock &lock);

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
// The new file is given target's extended attributes too (POSIX ACLs
// included); where it cannot be given them, or target's folder is
// append-only, data is written into target itself. A new file is named
// after target ("User1.vz.tmp-1a2b3c4d"), and every such file that a store
// stopped before its rename left behind is removed first: call it under
// target's StoreLock. On every failure no new file is left behind (on
// Windows, but for the one case where the old file is already gone: the new
// one then stays, named by the fault's keptPath).
Result replaceContents(const QString &target, QByteArrayView data, QByteArrayView original);

// Writes data to a new file at path, which must not exist yet: an existing
// file is never replaced (failure Write, existed true). The file is flushed
// to the disk before it appears under its name where the system allows it,
// so it is complete or absent. mode: its permission bits (POSIX), -1 for the
// default.
struct NewFileResult : Result
{
    bool existed = false;
};
NewFileResult writeNewFile(const QString &path, QByteArrayView data, int mode = -1);

// Standard output and standard error take the bytes written to them as they
// are (on Windows the C runtime would otherwise put a CR before every LF, so
// an export would differ from the same export made on Linux).
void useBinaryStandardStreams();

// Test seam: each step below passes through a hook that a test may set; the
// program never sets one. The steps from Lock to BackupReadBack are
// operations: the hook returns 0 to let one go on, or the system error code
// it is to fail with (errno on POSIX, a Windows error code on Windows); for
// the read-backs, kAlterRead makes the piece read differ from the file. The
// other steps are points reached, where a test may stop the process; what
// the hook returns there is ignored.
namespace Seam {
enum class Step {
    Lock,           // each try to take a store's lock (EWOULDBLOCK: another store holds it)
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

} // namespace vz4
