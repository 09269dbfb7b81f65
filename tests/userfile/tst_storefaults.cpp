// Stores under faults: write, sync, rename and read-back errors from the file
// layer's test seam, the process killed at each step, a full file system,
// and files that changed after the load; and the write into the file itself
// where a rename would lose its hard links, owner or group, or where its
// folder takes no new file. Afterwards the user file holds exactly its old
// bytes or exactly the new ones, no temporary file is left, and the outcome
// says what failed.

#include "helper_files.h"
#include "shell/text/FileErrorText.h"
#include "support/core/SampleUserFile.h"
#include "userfile/PlatformFile.h"
#include "userfile/UserFileBackup.h"
#include "userfile/UserFileIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <thread>
#include <windows.h>
#endif

using namespace vz4;

using namespace TestFiles;
using PlatformFile::Seam::Step;

namespace {

// The n-th time (every time for 0) the file layer reaches step, it fails
// with error.
struct Fault
{
    Step step;
    int nth = 1;
    int error = 5; // EIO
};

void inject(const QList<Fault> &faults)
{
    auto counts = std::make_shared<std::map<Step, int>>();
    PlatformFile::Seam::setHook([faults, counts](Step step) {
        const int n = ++(*counts)[step];
        for (const Fault &f : faults) {
            if (f.step == step && (f.nth == 0 || f.nth == n)) {
                return f.error;
            }
        }
        return 0;
    });
}

// Renames from over to, replacing the file there, as another program's save does.
bool renameOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(QDir::toNativeSeparators(from).toStdWString().c_str(),
                       QDir::toNativeSeparators(to).toStdWString().c_str(),
                       MOVEFILE_REPLACE_EXISTING);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// What a fault leaves in the user file.
enum class Left { OldBytes, NewBytes, Damaged };

} // namespace

Q_DECLARE_METATYPE(QList<Fault>)

class TestStoreFaults : public QObject
{
    Q_OBJECT

private:
    QString writeSample(const Sample::SampleFile &sample, Edition edition);
    // Fails the test when folder holds anything but the user file.
    void expectOnlyUserFile(const QString &userFile);
    // Fails the test when a backup in folder does not hold bytes.
    void expectBackupsHold(const QString &folder, const QByteArray &bytes, int count);

    QTemporaryDir m_dir;
    QString m_fallback;
    QString m_mount;         // a tmpfs mounted by a test, unmounted in cleanup
    BackupSession m_backups; // the session of the stores this process makes itself
    int m_folders = 0;

private slots:
    void initTestCase();
    void cleanup();

    void seamFaults_data();
    void seamFaults();
    void killedAtEachStep_data();
    void killedAtEachStep();
    void inPlaceWhereRenameWouldLoseSomething_data();
    void inPlaceWhereRenameWouldLoseSomething();
    void extendedAttributesAndAclKept();
    void appendOnlyFolderStoresInPlace();
    void staleTemporaryFilesOfThisFileGo();
    void noSpaceLeft();
    void changedAfterLoad_data();
    void changedAfterLoad();
    void heldByAnotherProgram_data();
    void heldByAnotherProgram();
};

QString TestStoreFaults::writeSample(const Sample::SampleFile &sample, Edition edition)
{
    const QString folder = m_dir.filePath(QStringLiteral("f-%1").arg(++m_folders));
    if (!QDir().mkpath(folder)) {
        return {};
    }
#ifdef Q_OS_UNIX
    if (!setMode(folder, 0755)) {
        return {};
    }
#endif
    const QString path = folder + QLatin1Char('/') + fileNameFor(edition);
    return sample.writeTo(path) ? path : QString();
}

void TestStoreFaults::expectOnlyUserFile(const QString &userFile)
{
    const QFileInfo info(userFile);
    QCOMPARE(filesIn(info.absolutePath()), QStringList{info.fileName()});
}

void TestStoreFaults::expectBackupsHold(const QString &folder, const QByteArray &bytes, int count)
{
    const QStringList backups = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(backups.size(), count);
    for (const QString &name : backups) {
        QVERIFY2(readBytes(folder + QLatin1Char('/') + name) == bytes, qPrintable(name));
    }
}

void TestStoreFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_fallback = m_dir.filePath(QStringLiteral("fallback"));
    QVERIFY(QDir().mkpath(m_fallback));
#ifdef Q_OS_UNIX
    // An unprivileged child must reach the files in here.
    QVERIFY(setMode(m_dir.path(), 0755));
    QVERIFY(setMode(m_fallback, 0777));
#endif
    BackupSession::thisRun().setFallbackFolder(m_fallback);
    m_backups.setFallbackFolder(m_fallback);
}

void TestStoreFaults::cleanup()
{
    PlatformFile::Seam::setHook({});
#ifdef Q_OS_UNIX
    if (!m_mount.isEmpty()) {
        ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
        m_mount.clear();
    }
    const QStringList folders = QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        setMode(m_dir.filePath(name), 0777);
    }
#endif
}

void TestStoreFaults::seamFaults_data()
{
    QTest::addColumn<bool>("hardLinked"); // a second name makes the store write in place
    QTest::addColumn<QList<Fault>>("faults");
    QTest::addColumn<FileErrorKind>("kind");
    QTest::addColumn<Left>("left");

    const int eio = 5;
    const int enospc = 28;
    const int eopnotsupp = 95;
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // The PK sample (960 000 bytes) goes out in four writes of 256 KiB.
    row("temporary file not made") << false << QList<Fault>{{Step::TempCreate, 1, enospc}}
                                   << FileErrorKind::WriteFailed << Left::OldBytes;
    row("first write fails") << false << QList<Fault>{{Step::Write, 1, eio}}
                             << FileErrorKind::WriteFailed << Left::OldBytes;
    row("third write fails") << false << QList<Fault>{{Step::Write, 3, enospc}}
                             << FileErrorKind::WriteFailed << Left::OldBytes;
    row("sync fails") << false << QList<Fault>{{Step::Sync, 1, eio}} << FileErrorKind::WriteFailed
                      << Left::OldBytes;
    row("rename fails") << false << QList<Fault>{{Step::Rename, 1, eio}}
                        << FileErrorKind::ReplaceFailed << Left::OldBytes;
    row("read-back fails") << false << QList<Fault>{{Step::ReadBack, 2, eio}}
                           << FileErrorKind::VerifyFailed << Left::NewBytes;
    row("read-back differs") << false
                             << QList<Fault>{{Step::ReadBack, 3, PlatformFile::Seam::kAlterRead}}
                             << FileErrorKind::VerifyFailed << Left::NewBytes;
    row("backup reads back wrong, in both folders")
        << false << QList<Fault>{{Step::BackupReadBack, 0, PlatformFile::Seam::kAlterRead}}
        << FileErrorKind::BackupFailed << Left::OldBytes;
    row("backup write fails in both folders") << false << QList<Fault>{{Step::BackupWrite, 0, eio}}
                                              << FileErrorKind::BackupFailed << Left::OldBytes;
    row("backup sync fails beside the file only")
        << false << QList<Fault>{{Step::BackupSync, 1, eio}} << FileErrorKind::None
        << Left::NewBytes;
    // Where files without a name cannot be made, the temporary file and the
    // backup are named from the start, and still never left behind.
    row("named temporary file") << false << QList<Fault>{{Step::AnonymousTemp, 0, eopnotsupp}}
                                << FileErrorKind::None << Left::NewBytes;
    row("named temporary file, write fails")
        << false << QList<Fault>{{Step::AnonymousTemp, 0, eopnotsupp}, {Step::Write, 2, eio}}
        << FileErrorKind::WriteFailed << Left::OldBytes;
    row("named temporary file, rename fails")
        << false << QList<Fault>{{Step::AnonymousTemp, 0, eopnotsupp}, {Step::Rename, 1, eio}}
        << FileErrorKind::ReplaceFailed << Left::OldBytes;
    row("named backup fails") << false
                              << QList<Fault>{{Step::AnonymousTemp, 0, eopnotsupp},
                                              {Step::BackupWrite, 0, enospc}}
                              << FileErrorKind::BackupFailed << Left::OldBytes;

    // Written in place: a failure after the first bytes puts the old ones back.
    row("in place, first write fails") << true << QList<Fault>{{Step::Write, 1, eio}}
                                       << FileErrorKind::WriteFailed << Left::OldBytes;
    row("in place, second write fails") << true << QList<Fault>{{Step::Write, 2, enospc}}
                                        << FileErrorKind::WriteFailed << Left::OldBytes;
    row("in place, sync fails") << true << QList<Fault>{{Step::Sync, 1, eio}}
                                << FileErrorKind::InPlaceFailed << Left::NewBytes;
    row("in place, read-back differs")
        << true << QList<Fault>{{Step::ReadBack, 2, PlatformFile::Seam::kAlterRead}}
        << FileErrorKind::VerifyFailed << Left::NewBytes;
    // Nothing can be written any more after the first 256 KiB (the old bytes
    // cannot go back either): the file is left part new, part old, and the
    // outcome says so and names the backup.
    row("in place, every write after the first fails")
        << true << QList<Fault>{{Step::Write, 1, 0}, {Step::Write, 0, eio}}
        << FileErrorKind::InPlaceFailed << Left::Damaged;
}

void TestStoreFaults::seamFaults()
{
    QFETCH(bool, hardLinked);
    QFETCH(QList<Fault>, faults);
    QFETCH(FileErrorKind, kind);
    QFETCH(Left, left);

    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const QString path = writeSample(sample, Edition::Pk);
    QVERIFY(!path.isEmpty());
    const QString link = m_dir.filePath(QStringLiteral("link-%1.vzp").arg(m_folders));
    if (hardLinked) {
        QVERIFY(makeHardLink(path, link));
    }
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    model.regions[3].name = QStringLiteral("新地域");
    model.countries[79].kingNo = qint16(model.countries[79].kingNo ^ 0x0101); // near the end
    const Sample::Layout &l = sample.layout;
    QByteArray expected = sample.bytes;
    Sample::putS16(expected, 58, model.playDate.year);
    Sample::putName(expected, l.regionBase + 3 * l.regionStride, model.regions[3].name);
    Sample::putS16(expected, l.countryBase + 79 * qint64(l.countryStride) + 19,
                   model.countries[79].kingNo);
    const FileId before = fileId(path);

    BackupSession backups;
    backups.setFallbackFolder(QFileInfo(path).absolutePath() + QStringLiteral("/fallback"));
    inject(faults);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all(), backups);
    PlatformFile::Seam::setHook({});

    QCOMPARE(store.error.kind, kind);
    if (kind != FileErrorKind::None) {
        // The system's reason or what differed, for the file or each backup
        // folder tried, and the message gives it below its first line.
        QVERIFY(store.error.fault.isSet() || !store.error.backupRefusals.isEmpty());
        QVERIFY(FileErrorMessage(store.error).contains(QLatin1Char('\n')));
    }
    if (kind == FileErrorKind::VerifyFailed || kind == FileErrorKind::InPlaceFailed) {
        // The file may not hold what it should: the message names the backup.
        QCOMPARE(store.error.backupPath, store.backupPath);
        QVERIFY(FileErrorMessage(store.error)
                    .endsWith(QStringLiteral("\nバックアップ: ") + store.backupPath));
    }
    const QByteArray now = readBytes(path);
    switch (left) {
    case Left::OldBytes:
        QVERIFY(now == sample.bytes);
        break;
    case Left::NewBytes:
        QVERIFY(now == expected);
        break;
    case Left::Damaged:
        QVERIFY(now != sample.bytes && now != expected);
        QCOMPARE(readBytes(store.backupPath), sample.bytes);
        break;
    }
    // The file kept its identity and mode; the folder holds no temporary file.
    const FileId after = fileId(path);
    QCOMPARE(after.mode, before.mode);
    if (hardLinked || left == Left::OldBytes) {
        QCOMPARE(after.inode, before.inode);
    }
    if (hardLinked) {
        QCOMPARE(fileId(link).inode, after.inode);
        QCOMPARE(after.links, quint64(2));
    }
    expectOnlyUserFile(path);
    // A backup exists exactly when the store went past it, and holds the
    // file as loaded; none is half written.
    const QString folder = QFileInfo(path).absolutePath();
    const int made = QDir(folder + QStringLiteral("/backup")).entryList(QDir::Files).size() +
                     QDir(folder + QStringLiteral("/fallback")).entryList(QDir::Files).size();
    if (kind == FileErrorKind::BackupFailed) {
        QVERIFY(store.backupPath.isEmpty());
    } else {
        QVERIFY(!store.backupPath.isEmpty());
        QCOMPARE(made, 1);
        QCOMPARE(readBytes(store.backupPath), sample.bytes);
    }
    if (faults.first().step != Step::BackupReadBack) {
        QVERIFY(made <= 1);
    }
}

void TestStoreFaults::killedAtEachStep_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<bool>("namedTemps"); // without files that have no name (O_TMPFILE)
    QTest::addColumn<QString>("killAt");
    QTest::addColumn<bool>("newBytes"); // the file holds the new bytes after the kill
    QTest::addColumn<bool>("backupMade");
    QTest::addColumn<bool>("tempLeft"); // the kill leaves a named temporary file

    QTest::newRow("backup half written")
        << false << false << QStringLiteral("BackupWrite2") << false << false << false;
    QTest::newRow("backup made") << false << false << QStringLiteral("BackupMade") << false << true
                                 << false;
    QTest::newRow("temporary file half written")
        << false << false << QStringLiteral("Write2") << false << true << false;
    QTest::newRow("temporary file written")
        << false << false << QStringLiteral("Written") << false << true << false;
    QTest::newRow("temporary file synced")
        << false << false << QStringLiteral("Synced") << false << true << false;
    QTest::newRow("named temporary file half written")
        << false << true << QStringLiteral("Write2") << false << true << true;
    QTest::newRow("named temporary file synced")
        << false << true << QStringLiteral("Synced") << false << true << true;
    QTest::newRow("renamed") << false << false << QStringLiteral("Replaced") << true << true
                             << false;
    QTest::newRow("read back") << false << false << QStringLiteral("ReadBackDone") << true << true
                               << false;
    QTest::newRow("in place, written")
        << true << false << QStringLiteral("Written") << true << true << false;
    QTest::newRow("in place, synced")
        << true << false << QStringLiteral("Synced") << true << true << false;
    QTest::newRow("in place, read back")
        << true << false << QStringLiteral("ReadBackDone") << true << true << false;
}

void TestStoreFaults::killedAtEachStep()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, hardLinked);
    QFETCH(bool, namedTemps);
    QFETCH(QString, killAt);
    QFETCH(bool, newBytes);
    QFETCH(bool, backupMade);
    QFETCH(bool, tempLeft);

    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const QString path = writeSample(sample, Edition::Pk);
    QVERIFY(!path.isEmpty());
    if (hardLinked) {
        const QString link = m_dir.filePath(QStringLiteral("link-%1.vzp").arg(m_folders));
        QVERIFY(makeHardLink(path, link));
    }
    QByteArray expected = sample.bytes;
    Sample::putS16(expected, 58, qint16(Sample::s16(sample.bytes, 58) + 1));

    ChildStore store;
    store.path = path;
    store.fallbackFolder = m_fallback;
    store.killAt = killAt;
    store.namedTemps = namedTemps;
    const ChildResult killed = runChild(store);
    QVERIFY(killed.ran);
    QVERIFY2(killed.killed, qPrintable(QStringLiteral("exit code %1").arg(killed.code)));

    QVERIFY(readBytes(path) == (newBytes ? expected : sample.bytes));
    // The kill leaves the store's empty lock file, and without O_TMPFILE the
    // temporary file it was writing.
    const QFileInfo info(path);
    const QRegularExpression temp(QRegularExpression::anchoredPattern(
        info.fileName() + QStringLiteral("\\.tmp-[0-9a-f]{8}")));
    QStringList left = filesIn(info.absolutePath());
    QVERIFY(left.removeOne(info.fileName()));
    left.removeOne(QLatin1Char('.') + info.fileName() + QStringLiteral(".lock"));
    QCOMPARE(left.size(), tempLeft ? 1 : 0);
    if (tempLeft) {
        QVERIFY2(temp.match(left.first()).hasMatch(), qPrintable(left.first()));
    }
    const QString backups = info.absolutePath() + QStringLiteral("/backup");
    expectBackupsHold(backups, sample.bytes, backupMade ? 1 : 0);

    // The next run of the program stores as if nothing had happened, after a
    // backup of its own (the file as that run loaded it), and removes what
    // the killed one left.
    store.killAt.clear();
    store.change = !newBytes;
    const ChildResult again = runChild(store);
    QVERIFY(again.ran && !again.killed);
    QCOMPARE(FileErrorKind(again.code), FileErrorKind::None);
    QVERIFY(readBytes(path) == expected);
    expectOnlyUserFile(path);
    QCOMPARE(backupsBeside(path).size(), backupMade ? 2 : 1);
#else
    QSKIP("SIGKILL needs POSIX");
#endif
}

void TestStoreFaults::inPlaceWhereRenameWouldLoseSomething_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("other hard links") << QStringLiteral("link");
    QTest::newRow("folder not writable") << QStringLiteral("folder");
    QTest::newRow("owner and group of another user") << QStringLiteral("owner");
}

void TestStoreFaults::inPlaceWhereRenameWouldLoseSomething()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, condition);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample, Edition::Plain);
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray expected = sample.bytes;
    Sample::putS16(expected, 58, qint16(Sample::s16(sample.bytes, 58) + 1));

    ChildStore store;
    store.path = path;
    store.fallbackFolder = m_fallback;
    QString link;
    if (condition == QLatin1String("link")) {
        link = folder + QStringLiteral("/User1-copy.vz");
        QVERIFY(makeHardLink(path, link));
    } else if (condition == QLatin1String("folder")) {
        // The user may write the file, but make no file beside it.
        store.unprivileged = true;
        QVERIFY(setMode(path, 0666));
        QVERIFY(setMode(folder, isRoot() ? 0755 : 0555));
    } else {
        if (!isRoot()) {
            QSKIP("needs a file of another user");
        }
        // Root's file in the unprivileged user's group, which may write it;
        // the folder takes new files, but a new file would be that user's.
        store.unprivileged = true;
        QVERIFY(setOwner(path, 0, kNobody));
        QVERIFY(setMode(path, 0664));
        QVERIFY(setMode(folder, 0777));
    }
    const FileId before = fileId(path);

    const ChildResult r = runChild(store);
    if (!r.ran) {
        QSKIP("setpriv is not installed");
    }
    if (r.code >= kLoadFailed) {
        QSKIP("the temporary folder cannot be read by an unprivileged user");
    }
    QCOMPARE(FileErrorKind(r.code), FileErrorKind::None);
    QVERIFY(readBytes(path) == expected);
    const FileId after = fileId(path);
    QCOMPARE(after.inode, before.inode); // the same file, written in place
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(after.mode, before.mode);
    if (!link.isEmpty()) {
        QCOMPARE(fileId(link).inode, before.inode);
        QCOMPARE(fileId(link).links, quint64(2));
        QCOMPARE(filesIn(folder),
                 (QStringList{QStringLiteral("User1-copy.vz"), QStringLiteral("User1.vz")}));
    } else {
        expectOnlyUserFile(path);
    }
    // The backup was made first: beside the file, or where the folder takes
    // no new folder, in the fallback folder.
    const QStringList beside = backupsBeside(path);
    if (condition == QLatin1String("folder")) {
        QVERIFY(beside.isEmpty());
        const QStringList fallback = QDir(m_fallback).entryList(QDir::Files);
        QVERIFY(!fallback.isEmpty());
    } else {
        QCOMPARE(beside.size(), 1);
        QCOMPARE(readBytes(folder + QStringLiteral("/backup/") + beside.first()), sample.bytes);
    }
#else
    QSKIP("POSIX owners and links only");
#endif
}

namespace {
// Runs a tool of the acl or attr package; its standard output, or a null
// array when it is missing or fails.
QByteArray runTool(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    QByteArray out = process.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

} // namespace

void TestStoreFaults::extendedAttributesAndAclKept()
{
#ifdef Q_OS_UNIX
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample, Edition::Plain);
    QVERIFY(!path.isEmpty());
    QVERIFY(setMode(path, 0640));
    if (runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.note"),
                                             QStringLiteral("-v"), QStringLiteral("kept"), path})
            .isNull()) {
        QSKIP("setfattr (package attr) is missing, or this file system has no user attributes");
    }
    // Another user may write the file: an ACL entry the permission bits cannot hold.
    if (runTool(QStringLiteral("setfacl"),
                {QStringLiteral("-m"), QStringLiteral("u:%1:rw").arg(kNobody), path})
            .isNull()) {
        QSKIP("setfacl (package acl) is missing, or this file system has no ACLs");
    }
    const QStringList getfacl{QStringLiteral("--omit-header"), QStringLiteral("--numeric"), path};
    const QByteArray acl = runTool(QStringLiteral("getfacl"), getfacl);
    QVERIFY(acl.contains("user:65534:rw-"));
    const FileId before = fileId(path);

    const StoreOutcome store = storeYearChange(path, m_backups);
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    QVERIFY(!store.inPlace);
    const FileId after = fileId(path);
    QVERIFY(after.inode != before.inode); // renamed over, with everything it had
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(runTool(QStringLiteral("getfacl"), getfacl), acl);
    QCOMPARE(
        runTool(QStringLiteral("getfattr"), {QStringLiteral("--only-values"), QStringLiteral("-n"),
                                             QStringLiteral("user.note"), path}),
        QByteArray("kept"));
    expectOnlyUserFile(path);

    // A folder whose default ACL a new file would inherit: the file keeps
    // none, as it had none.
    const QString plain = writeSample(sample, Edition::Plain);
    QVERIFY(!plain.isEmpty());
    const QString folder = QFileInfo(plain).absolutePath();
    QVERIFY(!runTool(QStringLiteral("setfacl"), {QStringLiteral("-d"), QStringLiteral("-m"),
                                                 QStringLiteral("u:%1:rwx").arg(kNobody), folder})
                 .isNull());
    const QByteArray bare =
        runTool(QStringLiteral("getfacl"),
                {QStringLiteral("--omit-header"), QStringLiteral("--numeric"), plain});
    QVERIFY(!bare.contains("user:65534"));
    QVERIFY(storeYearChange(plain, m_backups).error.ok());
    QCOMPARE(runTool(QStringLiteral("getfacl"),
                     {QStringLiteral("--omit-header"), QStringLiteral("--numeric"), plain}),
             bare);
#else
    QSKIP("POSIX ACLs only");
#endif
}

void TestStoreFaults::appendOnlyFolderStoresInPlace()
{
#ifdef Q_OS_UNIX
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const QString path = writeSample(sample, Edition::Pk);
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    // The backup goes beside the file before the folder turns append-only.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/backup")));
    if (runTool(QStringLiteral("chattr"), {QStringLiteral("+a"), folder}).isNull()) {
        QSKIP("chattr +a is not possible here (file system or privileges)");
    }
    const FileId before = fileId(path);
    const StoreOutcome store = storeYearChange(path, m_backups);
    runTool(QStringLiteral("chattr"), {QStringLiteral("-a"), folder});
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    QVERIFY(store.inPlace);
    QCOMPARE(fileId(path).inode, before.inode);
    QByteArray expected = sample.bytes;
    Sample::putS16(expected, 58, qint16(Sample::s16(sample.bytes, 58) + 1));
    QVERIFY(readBytes(path) == expected);
    // No temporary file could be removed there: none was made. The lock
    // file, made there, could not be removed either.
    QStringList left = filesIn(folder);
    left.removeOne(QStringLiteral(".User1.vzp.lock"));
    QCOMPARE(left, QStringList{QStringLiteral("User1.vzp")});
    expectBackupsHold(folder + QStringLiteral("/backup"), sample.bytes, 1);
#else
    QSKIP("chattr needs Linux");
#endif
}

void TestStoreFaults::staleTemporaryFilesOfThisFileGo()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample, Edition::Plain);
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList stale{QStringLiteral("User1.vz.tmp-0123abcd"),
                            QStringLiteral("User1.vz.tmp-ffffffff")};
    // Names of other files, or not of this program's making (the upper-case
    // one unlike any stale one: Windows names ignore case).
    const QStringList kept{
        QStringLiteral("User2.vz.tmp-0123abcd"), QStringLiteral("User1.vz.tmp-0123abc"),
        QStringLiteral("User1.vz.tmp-4567ABCD"), QStringLiteral("User1.vz.tmp-0123abcd.txt")};
    for (const QString &name : stale + kept) {
        QVERIFY(writeBytes(folder + QLatin1Char('/') + name, "left"));
    }
    const StoreOutcome store = storeYearChange(path, m_backups);
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    QStringList expected = kept + QStringList{QStringLiteral("User1.vz")};
    expected.sort();
    QCOMPARE(filesIn(folder), expected);
}

void TestStoreFaults::noSpaceLeft()
{
#ifdef Q_OS_UNIX
    if (!isRoot()) {
        QSKIP("mounting a small file system needs root");
    }
    // Room for the PK sample (960 000 bytes) but not for a second copy.
    const QString mount = m_dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(mount));
    if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=1200k") != 0) {
        QSKIP(qPrintable(QStringLiteral("no tmpfs could be mounted: ") + qt_error_string(errno)));
    }
    m_mount = mount;
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const QString path = mount + QStringLiteral("/User1.vzp");
    QVERIFY(sample.writeTo(path));

    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    BackupSession backups;
    const QString fallback = m_dir.filePath(QStringLiteral("small-fallback"));
    backups.setFallbackFolder(fallback);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all(), backups);

    // The backup went to the fallback folder; the new bytes found no room.
    QCOMPARE(store.error.kind, FileErrorKind::WriteFailed);
    QCOMPARE(store.error.fault.systemError, ENOSPC);
    QVERIFY(readBytes(path) == sample.bytes);
    expectOnlyUserFile(path);
    QVERIFY(backupsBeside(path).isEmpty());
    expectBackupsHold(fallback, sample.bytes, 1);
#else
    QSKIP("needs a POSIX mount");
#endif
}

void TestStoreFaults::changedAfterLoad_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<FileErrorKind>("kind");
    QTest::newRow("removed") << QStringLiteral("removed") << FileErrorKind::NotWritable;
    QTest::newRow("made read-only") << QStringLiteral("read-only") << FileErrorKind::NotWritable;
    QTest::newRow("another save renamed over it")
        << QStringLiteral("replaced") << FileErrorKind::ChangedOnDisk;
}

void TestStoreFaults::changedAfterLoad()
{
    QFETCH(QString, change);
    QFETCH(FileErrorKind, kind);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    QString path;
#ifdef Q_OS_UNIX
    if (change == QLatin1String("read-only") && isRoot()) {
        // Root writes any file: the file system itself is made read-only.
        const QString mount = m_dir.filePath(QStringLiteral("ro-%1").arg(++m_folders));
        QVERIFY(QDir().mkpath(mount));
        if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=4m") != 0) {
            QSKIP("no tmpfs could be mounted");
        }
        m_mount = mount;
        path = mount + QStringLiteral("/User1.vz");
        QVERIFY(sample.writeTo(path));
    } else {
        path = writeSample(sample, Edition::Plain);
    }
#else
    path = writeSample(sample, Edition::Plain);
#endif
    QVERIFY(!path.isEmpty());
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));

    const Sample::SampleFile other = Sample::makeSample(Sample::Edition::Plain, 9);
    if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(path));
    } else if (change == QLatin1String("read-only")) {
#ifdef Q_OS_UNIX
        if (isRoot()) {
            QCOMPARE(::mount(nullptr, QFile::encodeName(m_mount).constData(), nullptr,
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        } else {
            QVERIFY(setMode(path, 0444));
        }
#else
        // The read-only attribute, which binds every user on Windows (under
        // Wine run as root it binds no one).
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (QFile probe(path); probe.open(QIODevice::ReadWrite)) {
            probe.close();
            QVERIFY(
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner));
            QSKIP("the read-only attribute does not stop this user");
        }
#endif
    } else {
        const QString beside = path + QStringLiteral(".other");
        QVERIFY(other.writeTo(beside));
        QVERIFY(renameOver(beside, path));
    }

    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all());
    QCOMPARE(store.error.kind, kind);
    QVERIFY(FileErrorMessage(store.error).contains(QStringLiteral("何も書き込んでいません")));
    if (change == QLatin1String("removed")) {
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(filesIn(QFileInfo(path).absolutePath()).isEmpty());
    } else {
        QVERIFY(readBytes(path) ==
                (change == QLatin1String("replaced") ? other.bytes : sample.bytes));
        expectOnlyUserFile(path);
    }
    QVERIFY(backupsBeside(path).isEmpty()); // refused before the backup
#ifdef Q_OS_WIN
    if (change == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner));
    }
#endif
}

void TestStoreFaults::heldByAnotherProgram_data()
{
    // How long the other program holds the file after the load; -1: until the store ends.
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<FileErrorKind>("kind");
    // The replacement is tried again for about two seconds.
    QTest::newRow("held for a moment") << 300 << FileErrorKind::None;
    QTest::newRow("held throughout") << -1 << FileErrorKind::ReplaceFailed;
}

// Another program (a virus scanner, a sync client) has the user file open
// for reading and writing, but does not let it be replaced.
void TestStoreFaults::heldByAnotherProgram()
{
#ifdef Q_OS_WIN
    QFETCH(int, heldMs);
    QFETCH(FileErrorKind, kind);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample, Edition::Plain);
    QVERIFY(!path.isEmpty());
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));

    const HANDLE held = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    std::thread release;
    if (heldMs >= 0) {
        release = std::thread([held, heldMs] {
            Sleep(DWORD(heldMs));
            CloseHandle(held);
        });
    }
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all());
    if (release.joinable()) {
        release.join();
    } else {
        CloseHandle(held);
    }

    QCOMPARE(store.error.kind, kind);
    QByteArray expected = sample.bytes;
    Sample::putS16(expected, 58, model.playDate.year);
    QVERIFY(readBytes(path) == (kind == FileErrorKind::None ? expected : sample.bytes));
    expectOnlyUserFile(path);
#else
    QSKIP("Windows share modes");
#endif
}

int main(int argc, char **argv)
{
    if (int code = 0; runAsChild(argc, argv, code)) {
        return code;
    }
    QCoreApplication app(argc, argv);
    TestStoreFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storefaults.moc"
