#include "userfile/PlatformFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif

namespace vz4 {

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

QByteArray fileNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A temporary file is named after its target: "User1.vz.tmp-" and eight
// hexadecimal digits (a name too long for that keeps its start, see
// fittedStem), so that the next store of the target knows its leftovers.
constexpr qsizetype kTempDigits = 8;
const QByteArray kTempMark(".tmp-");

QByteArray tempPrefixFor(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    const QString stem = fittedStem(decodeName(fileNameOf(target)), kTempMark.size() + kTempDigits);
    return (folder == "/" ? QByteArray() : folder) + '/' + encodeName(stem) + kTempMark;
}

QByteArray tempNameFor(const QByteArray &target)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", QRandomGenerator::global()->generate());
    return tempPrefixFor(target) + digits;
}

// Removes the temporary files of target that a store stopped before its
// rename left behind. Only this program's names for target are touched,
// and only under target's StoreLock, when no store of target is writing one.
void removeStaleTemps(const QByteArray &target)
{
    const QByteArray prefix = fileNameOf(tempPrefixFor(target));
    const QByteArray folder = folderOf(target);
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        return;
    }
    std::vector<QByteArray> stale;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + kTempDigits || !name.startsWith(prefix)) {
            continue;
        }
        const QByteArrayView digits = name.sliced(prefix.size());
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
            stale.push_back(name.toByteArray());
        }
    }
    ::closedir(dir);
    for (const QByteArray &name : stale) {
        const QByteArray path = (folder == "/" ? QByteArray() : folder) + '/' + name;
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::unlink(path.constData());
        }
    }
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

#ifdef __linux__
// The names of the extended attributes of a file (by path, or by fd when
// path is null); false with errno when they cannot be listed.
bool listAttributes(const char *path, int fd, std::vector<QByteArray> &names)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = path ? ::listxattr(path, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return false;
        }
        QByteArray list(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = path ? ::listxattr(path, list.data(), size_t(size))
                                 : ::flistxattr(fd, list.data(), size_t(size));
        if (got < 0) {
            if (errno == ERANGE) {
                continue; // it grew in between
            }
            return false;
        }
        names.clear();
        for (const QByteArray &name : list.left(got).split('\0')) {
            if (!name.isEmpty()) {
                names.push_back(name);
            }
        }
        return true;
    }
    errno = ERANGE;
    return false;
}

// One attribute's value; false with errno when it cannot be read.
bool readAttribute(const char *path, int fd, const QByteArray &name, QByteArray &value)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = path ? ::getxattr(path, name.constData(), nullptr, 0)
                                  : ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        value = QByteArray(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = path ? ::getxattr(path, name.constData(), value.data(), size_t(size))
                                 : ::fgetxattr(fd, name.constData(), value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    errno = ERANGE;
    return false;
}

// Attributes the owner of a file sets: a new file that has them and the
// target does not (inherited from the folder's default ACL) loses them.
bool ownersAttribute(const QByteArray &name)
{
    return name.startsWith("user.") || name == "system.posix_acl_access";
}
#endif

// Gives the new file fd the extended attributes of target (its POSIX ACL,
// user attributes, security labels), and takes from it those of the owner's
// kind that target lacks. False when that cannot be done: a rename would
// lose them.
bool copyAttributes(const QByteArray &target, int fd)
{
#ifdef __linux__
    std::vector<QByteArray> names;
    if (!listAttributes(target.constData(), -1, names)) {
        // A file system without extended attributes holds none to keep.
        return errno == ENOTSUP;
    }
    for (const QByteArray &name : names) {
        QByteArray value;
        if (!readAttribute(target.constData(), -1, name, value)) {
            if (errno == ENODATA) {
                continue; // removed in between
            }
            return false;
        }
        QByteArray own;
        if (readAttribute(nullptr, fd, name, own) && own == value) {
            continue; // the new file has it already (a label the system gave)
        }
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0) {
            return false;
        }
    }
    std::vector<QByteArray> made;
    if (!listAttributes(nullptr, fd, made)) {
        return errno == ENOTSUP && names.empty();
    }
    for (const QByteArray &name : made) {
        if (ownersAttribute(name) && std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(fd, name.constData()) != 0) {
            return false;
        }
    }
    return true;
#else
    Q_UNUSED(target);
    Q_UNUSED(fd);
    return true;
#endif
}

// A folder in which files may be added but none replaced or removed
// (chattr +a): a rename over the target is refused there.
bool appendOnlyFolder(const QByteArray &folder)
{
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
    const int fd = openRetrying(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return known && (flags & FS_APPEND_FL) != 0;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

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
    // Its ACL and other extended attributes; a file that cannot be given
    // them keeps them by being written in place.
    if (!copyAttributes(targetName, file.fd)) {
        file.discard();
        return Outcome::UseInPlace;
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

bool Probe::missing() const
{
    return errorCode == ENOENT || errorCode == ENOTDIR;
}

bool Probe::linkLoop() const
{
    return errorCode == ELOOP;
}

bool Probe::nameTooLong() const
{
    return errorCode == ENAMETOOLONG;
}

Probe probe(const QString &path)
{
    Probe result;
    struct stat st;
    if (::stat(encodeName(path).constData(), &st) != 0) {
        result.errorCode = errno;
    } else {
        result.regular = S_ISREG(st.st_mode);
    }
    return result;
}

QString resolveShownName(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter) || probe(path).errorCode == 0) {
        return path;
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder =
        slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
    const QString shown = path.mid(slash + 1);
    DIR *dir = ::opendir(encodeName(folder).constData());
    if (!dir) {
        return path;
    }
    QString found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = decodeName(entry->d_name);
        if (displayName(name) == shown) {
            found = name;
            ++matches;
        }
    }
    ::closedir(dir);
    if (matches != 1) {
        return path;
    }
    return path.left(slash + 1) + found;
}

QString canonicalPath(const QString &path, int &errorCode)
{
    errorCode = 0;
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(encodeName(path).constData(), nullptr), &std::free);
    if (!resolved) {
        errorCode = errno;
        return {};
    }
    return decodeName(resolved.get());
}

Result openToRead(const QString &path, QFile &file)
{
    // O_NONBLOCK: a FIFO in the file's place does not hold up the caller.
    const int fd =
        openRetrying(encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failure(Failure::Write, FileOperation::OpenToRead, errno);
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int err = known ? EINVAL : errno;
        ::close(fd);
        return failure(Failure::Write, FileOperation::CheckKind, err);
    }
    // Reads block again, as reads of a regular file do anyway. Of the flags
    // that F_SETFL changes, the file was opened with O_NONBLOCK alone.
    ::fcntl(fd, F_SETFL, 0);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Result r = failure(Failure::Write, FileOperation::OpenToRead, 0);
        r.fault.systemText = file.errorString();
        return r;
    }
    return Result::done();
}

int permissionBits(const QString &path)
{
    struct stat st;
    if (::stat(encodeName(path).constData(), &st) != 0) {
        return -1;
    }
    return int(st.st_mode & 0777);
}

bool makeFolders(const QString &folder, int mode, QStringList &made)
{
    made.clear();
    const QByteArray path = encodeName(folder);
    // The folders that are missing, the deepest first.
    std::vector<QByteArray> missing;
    for (QByteArray at = path; !at.isEmpty() && at != "/" && at != ".";) {
        struct stat st;
        if (::stat(at.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            break;
        }
        missing.push_back(at);
        const QByteArray up = folderOf(at);
        if (up == at) {
            break;
        }
        at = up;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const bool last = std::next(it) == missing.rend();
        if (::mkdir(it->constData(), 0777) != 0) {
            if (errno == EEXIST) {
                continue; // made by someone else in between: not ours to remove
            }
            const int err = errno;
            removeFolders(made);
            made.clear();
            errno = err;
            return false;
        }
        made << decodeName(*it);
        // chmod rather than mkdir's mode: the umask must not loosen or
        // tighten what is asked for.
        if (last && mode >= 0 && ::chmod(it->constData(), mode_t(mode)) != 0) {
            const int err = errno;
            removeFolders(made);
            made.clear();
            errno = err;
            return false;
        }
    }
    return true;
}

void removeFolders(const QStringList &folders)
{
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        ::rmdir(encodeName(*it).constData());
    }
}

qsizetype nameLength(const QString &name)
{
    return encodeName(name).size();
}

StoreLock::~StoreLock()
{
    if (!held()) {
        return;
    }
    // Removed while still held: a store waiting on this file finds it gone
    // once it has the lock, and takes the lock of a new one.
    if (!m_lockFile.isEmpty()) {
        ::unlink(encodeName(m_lockFile).constData());
    }
    ::close(int(m_handle));
}

Result lockForStore(const QString &target, StoreLock &lock)
{
    const QByteArray targetName = encodeName(target);
    const QByteArray folder = folderOf(targetName);
    const QString stem = fittedStem(decodeName(fileNameOf(targetName)), 6);
    const QByteArray lockName =
        (folder == "/" ? QByteArray() : folder) + "/." + encodeName(stem) + ".lock";
    QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        // The lock file, else (a folder that takes no new file) the user
        // file itself.
        bool ownFile = true;
        int fd = openRetrying(lockName.constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && folderNotWritable(errno)) {
            fd = openRetrying(lockName.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        }
        if (fd < 0) {
            ownFile = false;
            fd = openRetrying(targetName.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                return failure(Failure::Write, FileOperation::OpenToRead, errno);
            }
        }
        for (;;) {
            int rc = allowed(Step::Lock) ? ::flock(fd, LOCK_EX | LOCK_NB) : -1;
            if (rc == 0) {
                break;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK) {
                // No locks on this file system: the store goes on without.
                ::close(fd);
                return Result::done();
            }
            if (deadline.hasExpired()) {
                ::close(fd);
                return failure(Failure::Write, FileOperation::Lock, EWOULDBLOCK);
            }
            QThread::msleep(10);
        }
        if (ownFile) {
            // The store that held it may have removed the file meanwhile.
            struct stat held;
            struct stat named;
            if (::fstat(fd, &held) != 0 || ::lstat(lockName.constData(), &named) != 0 ||
                held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
                ::close(fd);
                continue;
            }
            lock.m_lockFile = decodeName(lockName);
        }
        lock.m_handle = fd;
        return Result::done();
    }
}

void useBinaryStandardStreams()
{
    // Streams carry bytes unchanged here.
}

Result checkWritable(const QString &path)
{
    // No O_CREAT and no O_TRUNC: the file is neither made nor shortened.
    // O_NONBLOCK keeps a FIFO in its place from blocking the caller.
    const int fd =
        openRetrying(encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failure(Failure::Write, FileOperation::CheckWritable, errno);
    }
    ::close(fd);
    return Result::done();
}

Result replaceContents(const QString &target, QByteArrayView data, QByteArrayView original)
{
    // Work on the file a symbolic link points to, so the link stays a link.
    int err = 0;
    const QString canonical = canonicalPath(target, err);
    if (canonical.isEmpty()) {
        return failure(Failure::Write, FileOperation::Find, err);
    }
    const QByteArray targetName = encodeName(canonical);

    struct stat st;
    if (::stat(targetName.constData(), &st) != 0) {
        return failure(Failure::Write, FileOperation::ReadAttributes, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return failure(Failure::Write, FileOperation::CheckKind, EINVAL);
    }
    removeStaleTemps(targetName);
    // A rename would part the file from its other names, and an append-only
    // folder refuses it.
    if (st.st_nlink > 1 || appendOnlyFolder(folderOf(targetName))) {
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

NewFileResult writeNewFile(const QString &path, QByteArrayView data, int mode)
{
    const QByteArray name = encodeName(path);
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
        if (file.fd >= 0 && mode >= 0 && ::fchmod(file.fd, mode_t(mode)) != 0) {
            file.discard();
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
    if (mode >= 0 && ::fchmod(file.fd, mode_t(mode)) != 0) {
        file.discard();
        return fail(FileOperation::Create);
    }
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

} // namespace vz4
