/*
 * Gives the user-file tests their tools on disk: raw reads and writes, listings, file identities,
 * modes and links, and stores made either in the test's own process or in a child. For a child,
 * the same test binary is started again with a marker and five positional values, which the entry
 * point for main turns back into one load and one store. The result travels back as the exit code,
 * or as a crash when the child killed itself on the way. The argument list is built and parsed in
 * two places, so both must keep the same order and count.
 */
#include "helper_files.h"

#include "userfile/PlatformFile.h"
#include "userfile/UserFileBackup.h"
#include "userfile/UserFileIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vz4 {

namespace TestFiles {

namespace {
const char kChildArg[] = "--store-child";

using PlatformFile::Seam::Step;

// Leaves step untouched when no name fits, so the caller must look at the result before using it.
bool stepNamed(const QString &name, Step &step)
{
    static const QList<std::pair<const char *, Step>> steps = {
        {"BackupMade", Step::BackupMade},
        {"Written", Step::Written},
        {"Synced", Step::Synced},
        {"Replaced", Step::Replaced},
        {"ReadBackDone", Step::ReadBackDone},
    };
    for (const auto &[text, s] : steps) {
        if (name == QLatin1String(text)) {
            step = s;
            return true;
        }
    }
    return false;
}

// The return value becomes the process's exit code. Unix keeps only its low 8 bits, so kLoadFailed
// plus the error kind must stay below 256.
int childStore(const QString &path, const QString &fallback, int yearStep, const QString &killAt,
               bool namedTemps)
{
    BackupSession::thisRun().setFallbackFolder(fallback);
    const LoadOutcome load = ReadUserFile(path);
    if (!load.error.ok()) {
        return kLoadFailed + int(load.error.kind);
    }
#ifdef Q_OS_UNIX
    // A point by its name, or "WriteN" / "BackupWriteN": the n-th write of
    // the new bytes or of the backup.
    Step step{};
    int writes = 0;
    int killAtWrite = 0;
    for (const auto &[prefix, op] : {std::pair{QLatin1String("BackupWrite"), Step::BackupWrite},
                                     std::pair{QLatin1String("Write"), Step::Write}}) {
        // "BackupWrite3" gives killAtWrite 3 and BackupWrite. "Written" does not start with
        // "Write", so it stays 0 and is looked up by name below.
        if (killAtWrite == 0 && killAt.startsWith(prefix)) {
            killAtWrite = killAt.mid(prefix.size()).toInt();
            step = op;
        }
    }
    const bool kill = killAtWrite > 0 || stepNamed(killAt, step);
    if (kill || namedTemps) {
        // Set only after the load, so that just the steps of the store reach it. The lambda is
        // mutable because it counts in its own copy of writes.
        PlatformFile::Seam::setHook([=](Step s) mutable {
            if (namedTemps && s == Step::AnonymousTemp) {
                return EOPNOTSUPP;
            }
            // With "Write2" the first Write raises writes to 1 and goes on, the second makes it 2
            // and kills. SIGKILL runs no cleanup, so the disk stays as it was at that step.
            if (kill && s == step && (killAtWrite == 0 || ++writes == killAtWrite)) {
                ::kill(::getpid(), SIGKILL);
            }
            return 0;
        });
    }
#else
    Q_UNUSED(killAt);
    Q_UNUSED(namedTemps);
#endif
    ScenarioModel model = load.file.model;
    // The sum is an int and is narrowed back to 16 bits. A yearStep of 0 stores the model as
    // loaded.
    model.playDate.year = qint16(model.playDate.year + yearStep);
    return int(StoreIntoUserFile(load.file, model, WriteTargets::all()).error.kind);
}
} // namespace

// Reads the file afresh on each call, so repeated calls add up: three successful stores move the
// year by 3.
StoreOutcome storeYearChange(const QString &path, BackupSession &backups)
{
    const LoadOutcome load = ReadUserFile(path);
    if (!load.error.ok()) {
        StoreOutcome failed;
        failed.error = load.error;
        return failed;
    }
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    return StoreIntoUserFile(load.file, model, WriteTargets::all(), backups);
}

// An empty result means an empty file or one that could not be opened.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The flush is part of the result, since a buffered write may fail only when it reaches the
// system.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool isRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

Sample::Edition sampleEdition(Edition edition)
{
    return edition == Edition::Pk ? Sample::Edition::Pk : Sample::Edition::Plain;
}

QString fileNameFor(Edition edition)
{
    return edition == Edition::Pk ? QStringLiteral("User1.vzp") : QStringLiteral("User1.vz");
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Also empty when there is no backup folder or a plain file has its name.
QStringList backupsBeside(const QString &userFile)
{
    return QDir(QFileInfo(userFile).absolutePath() + QStringLiteral("/backup"))
        .entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Follows symbolic links, so a link gives the identity of its target. On failure exists stays
// false and the other fields 0.
FileId fileId(const QString &path)
{
    FileId id;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return id;
    }
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.owner = quint32(st.st_uid);
    id.group = quint32(st.st_gid);
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes 0640.
    id.mode = int(st.st_mode & 07777);
    id.links = quint64(st.st_nlink);
#elif defined(Q_OS_WIN)
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder; the full sharing lets others go on
    // reading, writing and deleting.
    const HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return id;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (known) {
        id.exists = true;
        id.device = info.dwVolumeSerialNumber;
        // Widened before the shift, because a 32-bit value cannot be shifted by 32.
        id.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id.mode = int(info.dwFileAttributes &
                      (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        id.links = info.nNumberOfLinks;
    }
#endif
    return id;
}

bool makeHardLink(const QString &path, const QString &link)
{
#ifdef Q_OS_WIN
    // CreateHardLinkW takes the new name first, link() the existing one.
    return CreateHardLinkW(QDir::toNativeSeparators(link).toStdWString().c_str(),
                           QDir::toNativeSeparators(path).toStdWString().c_str(), nullptr);
#else
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

bool setMode(const QString &path, int mode)
{
#ifdef Q_OS_UNIX
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(mode);
    return false;
#endif
}

bool setOwner(const QString &path, quint32 owner, quint32 group)
{
#ifdef Q_OS_UNIX
    return ::chown(QFile::encodeName(path).constData(), owner, group) == 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(owner);
    Q_UNUSED(group);
    return false;
#endif
}

namespace {
// Starts the child of store; false when it cannot run (setpriv missing).
bool startChild(const ChildStore &store, QProcess &child)
{
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments{QString::fromLatin1(kChildArg),
                          store.path,
                          store.fallbackFolder,
                          QString::number(store.change ? store.yearStep : 0),
                          store.killAt.isEmpty() ? QStringLiteral("-") : store.killAt,
                          store.namedTemps ? QStringLiteral("1") : QStringLiteral("0")};
    // A test that does not run as root is unprivileged already and starts the child directly.
    if (store.unprivileged && isRoot()) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            return false;
        }
        // Prepended back to front; the command becomes setpriv --reuid, --regid, --clear-groups,
        // the test binary, then its arguments. Without --clear-groups the child would keep root's
        // supplementary groups.
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--clear-groups"));
        arguments.prepend(QStringLiteral("--regid=%1").arg(kNobody));
        arguments.prepend(QStringLiteral("--reuid=%1").arg(kNobody));
        program = setpriv;
    }
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Does not report a failed start; finishChild sees it when the wait gives false.
    child.start(program, arguments);
    return true;
}

ChildResult finishChild(QProcess &child)
{
    ChildResult result;
    // After 120 seconds ran stays false, and the QProcess destructor kills the child still
    // running.
    if (!child.waitForFinished(120000)) {
        return result;
    }
    result.ran = true;
#ifdef Q_OS_UNIX
    // QProcess reports a signal as a crash; a child run through setpriv is
    // setpriv's own process (it execs the test binary), so the same holds.
    result.killed = child.exitStatus() == QProcess::CrashExit;
#endif
    result.code = result.killed ? -1 : child.exitCode();
    return result;
}
} // namespace

ChildResult runChild(const ChildStore &store)
{
    QProcess child;
    return startChild(store, child) ? finishChild(child) : ChildResult{};
}

// Starts every child before waiting for the first, so that the stores overlap; results keep the
// order of stores. No event loop should run in between: waitForFinished also gives false for a
// process already known to have ended.
QList<ChildResult> runChildren(const QList<ChildStore> &stores)
{
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> children;
    QList<bool> started;
    for (const ChildStore &store : stores) {
        children.push_back(std::make_unique<QProcess>());
        started << startChild(store, *children.back());
    }
    QList<ChildResult> results;
    for (size_t i = 0; i < children.size(); ++i) {
        results << (started[qsizetype(i)] ? finishChild(*children[i]) : ChildResult{});
    }
    return results;
}

bool runAsChild(int argc, char **argv, int &exitCode)
{
    // Seven counts the program name, the marker and five values. Otherwise exitCode is untouched
    // and no application object is made, leaving main free to create its own.
    if (argc != 7 || qstrcmp(argv[1], kChildArg) != 0) {
        return false;
    }
    QCoreApplication app(argc, argv);
    exitCode = childStore(PlatformFile::decodeName(argv[2]), PlatformFile::decodeName(argv[3]),
                          QByteArray(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]),
                          qstrcmp(argv[6], "1") == 0);
    return true;
}

} // namespace TestFiles

} // namespace vz4
