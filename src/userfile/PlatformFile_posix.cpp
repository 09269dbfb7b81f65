#include "PlatformFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformFile {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

Result failure(Failure step, const QString &what, int err)
{
    Result r;
    r.ok = false;
    r.failure = step;
    r.error = what + QStringLiteral(": ") + systemReason(err);
    return r;
}

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes every byte, going on after interrupted and short writes.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const size_t chunk = size_t(std::min<qint64>(size, qint64(1) << 30));
        const ssize_t n = ::write(fd, data, chunk);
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

bool syncRetrying(int fd)
{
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

// The rename is already done when the folder is synced, and the file's own
// bytes are on the disk: a folder that cannot be synced (some file systems
// refuse it) only means that a power cut may bring back the old file whole.
void syncFolderBestEffort(const QByteArray &folder)
{
    const int fd = openRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        syncRetrying(fd);
        ::close(fd);
    }
}

QString tempNameFor(const QFileInfo &target)
{
    const quint32 r = QRandomGenerator::global()->generate();
    return target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".tmp-")
           + QString::number(r, 16).rightJustified(8, QLatin1Char('0'));
}

} // namespace

Result checkWritable(const QString &path)
{
    // No O_CREAT and no O_TRUNC: the file is neither made nor shortened.
    // O_NONBLOCK keeps a FIFO in its place from blocking the caller.
    const int fd = openRetrying(QFile::encodeName(path), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failure(Failure::Write, QStringLiteral("書込用に開けません"), errno);
    }
    ::close(fd);
    return Result{true, {}, Failure::None};
}

Result replaceAtomically(const QString &target, QByteArrayView data)
{
    // Work on the file a symbolic link points to, so the link stays a link.
    const QFileInfo linkInfo(target);
    const QString canonical = linkInfo.canonicalFilePath();
    if (canonical.isEmpty()) {
        return failure(Failure::Write, QStringLiteral("ファイルが見つかりません"), ENOENT);
    }
    const QFileInfo targetInfo(canonical);
    const QByteArray targetName = QFile::encodeName(canonical);

    struct stat original;
    if (::stat(targetName.constData(), &original) != 0) {
        return failure(Failure::Write, QStringLiteral("ファイルの属性を読めません"), errno);
    }
    if (!S_ISREG(original.st_mode)) {
        return failure(Failure::Write, QStringLiteral("通常のファイルではありません"), EINVAL);
    }

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        tempName = QFile::encodeName(tempNameFor(targetInfo));
        fd = openRetrying(tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return failure(Failure::Write, QStringLiteral("一時ファイルを作成できません"), errno);
    }

    auto abandon = [&](const QString &what) {
        const int err = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(tempName.constData());
        return failure(Failure::Write, what, err);
    };

    if (!writeAll(fd, data.data(), data.size())) {
        return abandon(QStringLiteral("一時ファイルに書き込めません"));
    }
    // Owner first: changing it clears set-user-ID bits that fchmod then restores.
    if ((original.st_uid != ::geteuid() || original.st_gid != ::getegid())
        && ::fchown(fd, original.st_uid, original.st_gid) != 0 && errno != EPERM) {
        return abandon(QStringLiteral("一時ファイルの所有者を設定できません"));
    }
    if (::fchmod(fd, original.st_mode & 07777) != 0) {
        return abandon(QStringLiteral("一時ファイルの許可属性を設定できません"));
    }
    if (!syncRetrying(fd)) {
        return abandon(QStringLiteral("一時ファイルをディスクに書き出せません"));
    }
    const int closing = fd;
    fd = -1;
    if (!closeChecked(closing)) {
        return abandon(QStringLiteral("一時ファイルを閉じられません"));
    }
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        Result r = abandon(QStringLiteral("ファイルを置き換えられません"));
        r.failure = Failure::Replace;
        return r;
    }
    syncFolderBestEffort(QFile::encodeName(targetInfo.absolutePath()));
    return Result{true, {}, Failure::None};
}

} // namespace PlatformFile
