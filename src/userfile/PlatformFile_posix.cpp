#include "PlatformFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformFile {

namespace {

using Seam::Step;

Result failure(Failure step, FileOperation operation, int err)
{
    Result r;
    r.ok = false;
    r.failure = step;
    r.fault.operation = operation;
    r.fault.systemError = err;
    return r;
}

// The hook's answer for step, as errno; false when the step is to fail.
bool allowed(Step step)
{
    const int err = Seam::at(step);
    if (err > 0) {
        errno = err;
        return false;
    }
    return true;
}

int openRetrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes every byte in pieces, going on after interrupted and short writes.
bool writeAll(int fd, const char *data, qint64 size, Step step)
{
    constexpr qint64 kPiece = 256 * 1024;
    while (size > 0) {
        if (!allowed(step)) {
            return false;
        }
        const ssize_t n = ::write(fd, data, size_t(std::min(size, kPiece)));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool syncRetrying(int fd, Step step)
{
    if (!allowed(step)) {
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// On Linux the descriptor is released even when close is interrupted, so an
// interrupted close is not retried; the data has been synced before.
bool closeChecked(int fd)
{
    return ::close(fd) == 0 || errno == EINTR;
}

// The file's own bytes are on the disk when the folder is synced: a folder
// that cannot be synced (some file systems refuse it) only means that a
// power cut may bring back the state before the rename or link.
void syncFolderBestEffort(const QByteArray &folder)
{
    const int fd = openRetrying(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        int rc;
        do {
            rc = ::fsync(fd);
        } while (rc != 0 && errno == EINTR);
        ::close(fd);
    }
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
}

QByteArray tempNameFor(const QByteArray &target)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", QRandomGenerator::global()->generate());
    return target + suffix;
}

// A file being written. Made without a name where the system allows it
// (O_TMPFILE), so that a process stopped before the file is named leaves
// nothing behind; name is empty until then.
struct NewFile
{
    int fd = -1;
    QByteArray name;

    bool anonymous() const { return fd >= 0 && name.isEmpty(); }
    // Closes the file (if open) and removes it (if named).
    void discard()
    {
        const int err = errno;
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (!name.isEmpty()) {
            ::unlink(name.constData());
            name.clear();
        }
        errno = err;
    }
};

// Errors of O_TMPFILE that only say the file system (or the kernel) cannot
// make a file without a name.
bool noAnonymousFiles(int err)
{
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOENT;
}

// A new file in folder for writing, with mode: without a name when
// anonymousAllowed and the system can, else under a fresh temporary name made
// from namedAfter. False with errno when no file could be made.
bool createIn(const QByteArray &folder, const QByteArray &namedAfter, mode_t mode,
              bool anonymousAllowed, NewFile &file)
{
    if (!allowed(Step::TempCreate)) {
        return false;
    }
#ifdef O_TMPFILE
    if (anonymousAllowed && allowed(Step::AnonymousTemp)) {
        file.fd = openRetrying(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (file.fd >= 0) {
            return true;
        }
        if (!noAnonymousFiles(errno)) {
            return false;
        }
    }
#else
    Q_UNUSED(anonymousAllowed);
#endif
    for (int attempt = 0; attempt < 32; ++attempt) {
        const QByteArray name = tempNameFor(namedAfter);
        file.fd = openRetrying(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                               mode);
        if (file.fd >= 0) {
            file.name = name;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Gives an anonymous file the name path. False with errno: EEXIST when path
// exists (it is never replaced), or the reason the file could not be named.
bool linkAnonymous(int fd, const QByteArray &path)
{
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, procPath, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
#ifdef AT_EMPTY_PATH
    if (errno == ENOENT) { // no /proc: the descriptor itself, where the user may
        if (::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno == ENOENT) {
            errno = EOPNOTSUPP;
        }
    }
#endif
    return false;
}

// Errors of making a file in a folder that mean the folder may not be
// written (or not by this user), rather than that something went wrong.
bool folderNotWritable(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

enum class Outcome { Done, Failed, UseInPlace, Retry };

// Writes data into target itself, from its first byte, and flushes it. When
// a write fails after the first byte, original goes back the same way.
Result writeInPlace(const QByteArray &target, QByteArrayView data, QByteArrayView original)
{
    const int fd = openRetrying(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return failure(Failure::Write, FileOperation::OpenToWrite, errno);
    }
    auto put = [fd](QByteArrayView bytes) {
        return ::lseek(fd, 0, SEEK_SET) == 0 &&
               writeAll(fd, bytes.data(), bytes.size(), Step::Write) &&
               ::ftruncate(fd, off_t(bytes.size())) == 0;
    };
    if (!put(data)) {
        const int err = errno;
        // The file may hold part of the new bytes: the old ones go back.
        const bool restored = put(original) && syncRetrying(fd, Step::Sync);
        ::close(fd);
        return failure(restored ? Failure::Write : Failure::InPlace, FileOperation::WriteInPlace,
                       err);
    }
    Seam::at(Step::Written);
    if (!syncRetrying(fd, Step::Sync)) {
        const int err = errno;
        ::close(fd);
        // The new bytes are in the file, but may not be on the disk.
        return failure(Failure::InPlace, FileOperation::Sync, err);
    }
    Seam::at(Step::Synced);
    if (!closeChecked(fd)) {
        return failure(Failure::InPlace, FileOperation::Close, errno);
    }
    Seam::at(Step::Replaced);
    return Result::done(true);
}

// One attempt at the rename: UseInPlace when the rename would lose the owner
// or the folder takes no new file, Retry when an anonymous file could not be
// named (the attempt is made again with a named temporary file).
Outcome replaceByRename(const QByteArray &targetName, const struct stat &original,
                        QByteArrayView data, bool anonymousAllowed, Result &result)
{
    NewFile file;
    if (!createIn(folderOf(targetName), targetName, S_IRUSR | S_IWUSR, anonymousAllowed, file)) {
        if (folderNotWritable(errno)) {
            return Outcome::UseInPlace;
        }
        result = failure(Failure::Write, FileOperation::CreateTemp, errno);
        return Outcome::Failed;
    }
    auto abandon = [&](FileOperation what) {
        const int err = errno;
        file.discard();
        result = failure(Failure::Write, what, err);
        return Outcome::Failed;
    };

    if (!writeAll(file.fd, data.data(), data.size(), Step::Write)) {
        return abandon(FileOperation::WriteTemp);
    }
    // Owner first: changing it clears set-user-ID bits that fchmod then
    // restores. An owner or group this user may not give means a rename
    // would hand the file to this user: it is written in place instead.
    struct stat made;
    if (::fstat(file.fd, &made) != 0) {
        return abandon(FileOperation::ReadTempAttributes);
    }
    if (made.st_uid != original.st_uid || made.st_gid != original.st_gid) {
        if (::fchown(file.fd, original.st_uid, original.st_gid) != 0) {
            if (errno == EPERM) {
                file.discard();
                return Outcome::UseInPlace;
            }
            return abandon(FileOperation::SetTempOwner);
        }
    }
    if (::fchmod(file.fd, original.st_mode & 07777) != 0) {
        return abandon(FileOperation::SetTempMode);
    }
    Seam::at(Step::Written);
    if (!syncRetrying(file.fd, Step::Sync)) {
        return abandon(FileOperation::SyncTemp);
    }
    Seam::at(Step::Synced);
    if (file.anonymous()) {
        QByteArray name;
        bool linked = false;
        for (int attempt = 0; attempt < 32 && !linked; ++attempt) {
            name = tempNameFor(targetName);
            linked = linkAnonymous(file.fd, name);
            if (!linked && errno != EEXIST) {
                break;
            }
        }
        if (!linked) {
            file.discard();
            return Outcome::Retry;
        }
        file.name = name;
    }
    const int closing = file.fd;
    file.fd = -1;
    if (!closeChecked(closing)) {
        return abandon(FileOperation::CloseTemp);
    }
    if (!allowed(Step::Rename) || ::rename(file.name.constData(), targetName.constData()) != 0) {
        abandon(FileOperation::Replace);
        result.failure = Failure::Replace;
        return Outcome::Failed;
    }
    file.name.clear(); // it is the target now
    Seam::at(Step::Replaced);
    syncFolderBestEffort(folderOf(targetName));
    result = Result::done();
    return Outcome::Done;
}

} // namespace

void useBinaryStandardStreams()
{
    // Streams carry bytes unchanged here.
}

Result checkWritable(const QString &path)
{
    // No O_CREAT and no O_TRUNC: the file is neither made nor shortened.
    // O_NONBLOCK keeps a FIFO in its place from blocking the caller.
    const int fd = openRetrying(QFile::encodeName(path).constData(),
                                O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failure(Failure::Write, FileOperation::CheckWritable, errno);
    }
    ::close(fd);
    return Result::done();
}

Result replaceContents(const QString &target, QByteArrayView data, QByteArrayView original)
{
    // Work on the file a symbolic link points to, so the link stays a link.
    const QString canonical = QFileInfo(target).canonicalFilePath();
    if (canonical.isEmpty()) {
        return failure(Failure::Write, FileOperation::Find, ENOENT);
    }
    const QByteArray targetName = QFile::encodeName(canonical);

    struct stat st;
    if (::stat(targetName.constData(), &st) != 0) {
        return failure(Failure::Write, FileOperation::ReadAttributes, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return failure(Failure::Write, FileOperation::CheckKind, EINVAL);
    }
    // A rename would part the file from its other names.
    if (st.st_nlink > 1) {
        return writeInPlace(targetName, data, original);
    }
    Result result;
    Outcome outcome = replaceByRename(targetName, st, data, true, result);
    if (outcome == Outcome::Retry) {
        outcome = replaceByRename(targetName, st, data, false, result);
    }
    if (outcome == Outcome::UseInPlace) {
        return writeInPlace(targetName, data, original);
    }
    return result;
}

NewFileResult writeNewFile(const QString &path, QByteArrayView data)
{
    const QByteArray name = QFile::encodeName(path);
    NewFileResult result;
    auto fail = [&](FileOperation what) {
        const int err = errno;
        static_cast<Result &>(result) = failure(Failure::Write, what, err);
        result.existed = err == EEXIST;
        return result;
    };

    NewFile file;
#ifdef O_TMPFILE
    // Written without a name, and named once complete: a backup is whole or absent.
    if (allowed(Step::AnonymousTemp)) {
        file.fd = openRetrying(folderOf(name).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (file.fd < 0 && !noAnonymousFiles(errno)) {
            return fail(FileOperation::Create);
        }
    }
    if (file.fd >= 0) {
        if (!writeAll(file.fd, data.data(), data.size(), Step::BackupWrite)) {
            file.discard();
            return fail(FileOperation::Write);
        }
        if (!syncRetrying(file.fd, Step::BackupSync)) {
            file.discard();
            return fail(FileOperation::Sync);
        }
        if (linkAnonymous(file.fd, name)) {
            const int closing = file.fd;
            file.fd = -1;
            if (!closeChecked(closing)) {
                return fail(FileOperation::Close);
            }
            syncFolderBestEffort(folderOf(name));
            Seam::at(Step::BackupMade);
            return NewFileResult{Result::done(), false};
        }
        if (errno == EEXIST) {
            file.discard();
            return fail(FileOperation::NameTaken);
        }
        file.discard(); // it cannot be named: made again under its name below
    }
#endif
    // O_EXCL: an existing file is never opened, let alone replaced. What this
    // call made and could not complete is its own, and is removed.
    file.fd =
        openRetrying(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (file.fd < 0) {
        return fail(errno == EEXIST ? FileOperation::NameTaken : FileOperation::Create);
    }
    file.name = name;
    if (!writeAll(file.fd, data.data(), data.size(), Step::BackupWrite)) {
        file.discard();
        return fail(FileOperation::Write);
    }
    if (!syncRetrying(file.fd, Step::BackupSync)) {
        file.discard();
        return fail(FileOperation::Sync);
    }
    const int closing = file.fd;
    file.fd = -1;
    if (!closeChecked(closing)) {
        file.discard();
        return fail(FileOperation::Close);
    }
    syncFolderBestEffort(folderOf(name));
    Seam::at(Step::BackupMade);
    return NewFileResult{Result::done(), false};
}

} // namespace PlatformFile
