// The backups before stores: what they hold, where they go, their names
// and permissions, that a store overwriting what the run's own last store
// wrote makes none while one overwriting any other version does, that
// nothing replaces an earlier backup, that without a backup nothing is
// written, and that a failed backup leaves no folder behind.

#include "helper_files.h"
#include "shell/text/FileErrorText.h"
#include "support/core/SampleUserFile.h"
#include "userfile/PlatformFile.h"
#include "userfile/UserFileBackup.h"
#include "userfile/UserFileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vz4;

using namespace TestFiles;

class TestBackup : public QObject
{
    Q_OBJECT

private:
    QString writeSample(const Sample::SampleFile &sample);

    QTemporaryDir m_dir;
    int m_folders = 0;

private slots:
    void initTestCase();

    void firstStoreKeepsFileAsLoaded();
    void laterStoresOfTheRunMakeNone();
    void earlierBackupsAreNeverReplaced();
    void eachFileHasItsOwn();
    void fallbackWhenBesideCannotBeWritten();
    void noBackupNoStore();
    void namedAfterFileAndTime();
    void everyOverwrittenVersionIsKept();
    void asPrivateAsTheFile_data();
    void asPrivateAsTheFile();
    void longNamesAreShortened();
    void failedBackupLeavesNoFolder();
};

QString TestBackup::writeSample(const Sample::SampleFile &sample)
{
    const QString folder = m_dir.filePath(QStringLiteral("f-%1").arg(++m_folders));
    if (!QDir().mkpath(folder)) {
        return {};
    }
    const QString path = folder + QStringLiteral("/User1.vz");
    return sample.writeTo(path) ? path : QString();
}

void TestBackup::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestBackup::firstStoreKeepsFileAsLoaded()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    BackupSession session;
    session.setFallbackFolder(m_dir.filePath(QStringLiteral("unused")));

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const StoreOutcome store = storeYearChange(path, session);
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));

    const QStringList backups = backupsBeside(path);
    QCOMPARE(backups.size(), 1);
    const QString backup = QFileInfo(path).absolutePath() + QStringLiteral("/backup/") + backups[0];
    QCOMPARE(store.backupPath, backup);
    QCOMPARE(session.backupOf(QFileInfo(path).canonicalFilePath()), backup);
    // The file as it was loaded, not as stored.
    QVERIFY(readBytes(backup) == sample.bytes);
    QVERIFY(readBytes(path) != sample.bytes);
    const QDateTime made =
        QDateTime::fromString(backups[0].mid(9, 15), QStringLiteral("yyyyMMdd-HHmmss"));
    QVERIFY2(made >= before.addSecs(-1) && made <= QDateTime::currentDateTime(),
             qPrintable(backups[0]));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("unused"))));
}

void TestBackup::laterStoresOfTheRunMakeNone()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const QString folder = m_dir.filePath(QStringLiteral("f-%1").arg(++m_folders));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/User1.vzp");
    QVERIFY(sample.writeTo(path));
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut here, which is no name of the file, and
    // only some users may make symbolic links: the file's own name again.
    const QString link = path;
#else
    const QString link = folder + QStringLiteral("/Other.vzp");
    QVERIFY(QFile::link(path, link));
#endif
    BackupSession session;

    for (int i = 0; i < 3; ++i) {
        const StoreOutcome store = storeYearChange(i == 2 ? link : path, session);
        QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    }
    // One backup, of the file as the first load saw it; the store through
    // another name of the same file made none either.
    const QStringList backups = backupsBeside(path);
    QCOMPARE(backups.size(), 1);
    QVERIFY(readBytes(folder + QStringLiteral("/backup/") + backups[0]) == sample.bytes);
    QCOMPARE(Sample::s16(readBytes(path), 58), qint16(Sample::s16(sample.bytes, 58) + 3));
}

void TestBackup::earlierBackupsAreNeverReplaced()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    const QString backups = QFileInfo(path).absolutePath() + QStringLiteral("/backup");
    QVERIFY(QDir().mkpath(backups));
    // Files under the names this second (and the next) would give.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    for (int s = 0; s < 2; ++s) {
        const QString name = BackupSession::backupName(QStringLiteral("User1.vz"), now.addSecs(s));
        QVERIFY(writeBytes(backups + QLatin1Char('/') + name, "earlier"));
        planted << name;
    }

    // Three runs of the program, each with its first store.
    for (int run = 0; run < 3; ++run) {
        BackupSession session;
        const StoreOutcome store = storeYearChange(path, session);
        QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
        QVERIFY(!planted.contains(QFileInfo(store.backupPath).fileName()));
    }
    const QStringList all = backupsBeside(path);
    QCOMPARE(all.size(), 5);
    for (const QString &name : planted) {
        QCOMPARE(readBytes(backups + QLatin1Char('/') + name), QByteArray("earlier"));
    }
}

void TestBackup::eachFileHasItsOwn()
{
    const QString first = writeSample(Sample::makeSample(Sample::Edition::Plain, 1));
    const QString second = writeSample(Sample::makeSample(Sample::Edition::Plain, 2));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    BackupSession session;
    QVERIFY(storeYearChange(first, session).error.ok());
    QVERIFY(storeYearChange(second, session).error.ok());
    QVERIFY(storeYearChange(first, session).error.ok());
    QCOMPARE(backupsBeside(first).size(), 1);
    QCOMPARE(backupsBeside(second).size(), 1);
}

void TestBackup::fallbackWhenBesideCannotBeWritten()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    // A file where the backup folder would be: no folder can be made there
    // (not even by root).
    const QString blocked = QFileInfo(path).absolutePath() + QStringLiteral("/backup");
    QVERIFY(writeBytes(blocked, "not a folder"));
    BackupSession session;
    const QString fallback = m_dir.filePath(QStringLiteral("data/backup"));
    session.setFallbackFolder(fallback);

    const StoreOutcome store = storeYearChange(path, session);
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    QCOMPARE(QFileInfo(store.backupPath).absolutePath(), fallback);
    QVERIFY(readBytes(store.backupPath) == sample.bytes);
    QCOMPARE(readBytes(blocked), QByteArray("not a folder"));
}

void TestBackup::noBackupNoStore()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(writeBytes(folder + QStringLiteral("/backup"), "not a folder"));
    const QString plainFile = m_dir.filePath(QStringLiteral("plain-file"));
    QVERIFY(writeBytes(plainFile, "x"));
    BackupSession session;
    session.setFallbackFolder(plainFile + QStringLiteral("/backup"));

    const StoreOutcome store = storeYearChange(path, session);
    QCOMPARE(store.error.kind, FileErrorKind::BackupFailed);
    // Both folders tried, each with its reason, and the message lists them.
    const QList<BackupRefusal> &refusals = store.error.backupRefusals;
    QCOMPARE(refusals.size(), 2);
    QCOMPARE(refusals.at(0).path, folder + QStringLiteral("/backup"));
    QCOMPARE(refusals.at(1).path, plainFile + QStringLiteral("/backup"));
    for (const BackupRefusal &refusal : refusals) {
        QCOMPARE(refusal.reason, BackupRefusal::Reason::FolderNotMade);
    }
    const QStringList message = FileErrorMessage(store.error).split(QLatin1Char('\n'));
    QCOMPARE(message.size(), 3);
    QVERIFY(message.at(0).contains(QStringLiteral("バックアップ")));
    QVERIFY(message.at(0).contains(QStringLiteral("何も書き込んでいません")));
    QVERIFY(message.at(1).startsWith(refusals.at(0).path + QStringLiteral(": ")));
    QVERIFY(message.at(2).startsWith(refusals.at(1).path + QStringLiteral(": ")));
    QVERIFY(readBytes(path) == sample.bytes);
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("User1.vz"), QStringLiteral("backup")}));

    // Once a backup can be written, the store goes ahead.
    QVERIFY(QFile::remove(folder + QStringLiteral("/backup")));
    QVERIFY(storeYearChange(path, session).error.ok());
    QCOMPARE(backupsBeside(path).size(), 1);
}

void TestBackup::namedAfterFileAndTime()
{
    const QDateTime when(QDate(2026, 12, 20), QTime(14, 30, 5));
    QCOMPARE(BackupSession::backupName(QStringLiteral("User1.vz"), when),
             QStringLiteral("User1.vz.20261220-143005.bak"));
    QCOMPARE(BackupSession::backupName(QStringLiteral("User12.vzp"), when, 3),
             QStringLiteral("User12.vzp.20261220-143005-3.bak"));
}

void TestBackup::everyOverwrittenVersionIsKept()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    BackupSession session;

    // Two stores, each after the reload of what the one before wrote.
    StoreOutcome first = storeYearChange(path, session);
    QVERIFY2(first.error.ok(), qPrintable(FileErrorMessage(first.error)));
    QVERIFY(first.newBackup);
    const StoreOutcome second = storeYearChange(path, session);
    QVERIFY2(second.error.ok(), qPrintable(FileErrorMessage(second.error)));
    QVERIFY(!second.newBackup);
    QCOMPARE(second.backupPath, first.backupPath);
    QCOMPARE(backupsBeside(path).size(), 1);

    // The game saves in between: the next store of the run keeps that version.
    QByteArray gameSaved = readBytes(path);
    Sample::putS16(gameSaved, 58, 1234);
    QVERIFY(writeBytes(path, gameSaved));
    const StoreOutcome third = storeYearChange(path, session);
    QVERIFY2(third.error.ok(), qPrintable(FileErrorMessage(third.error)));
    QVERIFY(third.newBackup);
    QVERIFY(third.backupPath != first.backupPath);
    QVERIFY(readBytes(third.backupPath) == gameSaved);
    QVERIFY(readBytes(first.backupPath) == sample.bytes);
    QCOMPARE(backupsBeside(path).size(), 2);
    QCOMPARE(session.backupOf(QFileInfo(path).canonicalFilePath()), third.backupPath);

    // A store refused for a changed file leaves the rule as it was: what the
    // game wrote is kept before the store that overwrites it.
    const LoadOutcome stale = ReadUserFile(path);
    QVERIFY(stale.error.ok());
    QByteArray again = readBytes(path);
    Sample::putS16(again, 58, 999);
    QVERIFY(writeBytes(path, again));
    ScenarioModel model = stale.file.model;
    model.playDate.year = 5;
    QCOMPARE(StoreIntoUserFile(stale.file, model, WriteTargets::all(), session).error.kind,
             FileErrorKind::ChangedOnDisk);
    const StoreOutcome fourth = storeYearChange(path, session);
    QVERIFY(fourth.error.ok() && fourth.newBackup);
    QVERIFY(readBytes(fourth.backupPath) == again);
}

void TestBackup::asPrivateAsTheFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("privateFolder"); // a backup folder made 0700
    QTest::newRow("owner only") << 0600 << true;
    QTest::newRow("group may read") << 0640 << true;
    QTest::newRow("read-only for all") << 0444 << false;
    QTest::newRow("all may read") << 0664 << false;
}

void TestBackup::asPrivateAsTheFile()
{
#ifdef Q_OS_UNIX
    QFETCH(int, mode);
    QFETCH(bool, privateFolder);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    QVERIFY(setMode(path, mode));
    if ((mode & 0200) == 0 && !isRoot()) {
        QSKIP("only root may write a file without a write bit");
    }
    // Beside the file, and in a fallback folder made for the file too.
    const QString blocked = writeSample(sample);
    QVERIFY(setMode(blocked, mode));
    QVERIFY(writeBytes(QFileInfo(blocked).absolutePath() + QStringLiteral("/backup"), "x"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const int madeFolderMode = privateFolder ? 0700 : int(0777 & ~mask);

    for (const QString &file : {path, blocked}) {
        BackupSession session;
        const QString fallback = m_dir.filePath(QStringLiteral("data-%1/backup").arg(++m_folders));
        session.setFallbackFolder(fallback);
        const StoreOutcome store = storeYearChange(file, session);
        QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
        QCOMPARE(store.backupFallback, file == blocked);
        QCOMPARE(fileId(store.backupPath).mode, mode);
        QCOMPARE(fileId(QFileInfo(store.backupPath).absolutePath()).mode, madeFolderMode);
        QCOMPARE(fileId(file).mode, mode);
    }

    // A folder that exists keeps its own mode.
    const QString third = writeSample(sample);
    QVERIFY(setMode(third, mode));
    const QString existing = QFileInfo(third).absolutePath() + QStringLiteral("/backup");
    QVERIFY(QDir().mkpath(existing) && setMode(existing, 0751));
    BackupSession session;
    const StoreOutcome store = storeYearChange(third, session);
    QVERIFY(store.error.ok());
    QCOMPARE(fileId(existing).mode, 0751);
    QCOMPARE(fileId(store.backupPath).mode, mode);
#else
    QSKIP("POSIX permission bits only");
#endif
}

void TestBackup::longNamesAreShortened()
{
#ifdef Q_OS_WIN
    // 4 + 240 + 3 units: the name itself fits, with ".20261220-143005.bak" it
    // would not. Windows counts a name in UTF-16 units, where "あ" is one;
    // Wine keeps it on the host in UTF-8, where it is three: letters of
    // ASCII are one in both.
    const QChar letter = QLatin1Char('a');
    const int letters = 240;
#else
    // 4 + 78 * 3 + 3 bytes: the name itself fits, with ".20261220-143005.bak" it would not.
    const QChar letter = QChar(0x3042);
    const int letters = 78;
#endif
    const QString stem = QStringLiteral("User") + QString(letters, letter);
    const QString folder = m_dir.filePath(QStringLiteral("f-%1").arg(++m_folders));
    QVERIFY(QDir().mkpath(folder));
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = folder + QLatin1Char('/') + stem + QStringLiteral(".vz");
    QVERIFY(sample.writeTo(path));

    BackupSession session;
    for (int i = 0; i < 2; ++i) {
        const StoreOutcome store = storeYearChange(path, session);
        QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    }
    const QStringList backups = backupsBeside(path);
    QCOMPARE(backups.size(), 1);
    QVERIFY(PlatformFile::nameLength(backups[0]) <= PlatformFile::kMaxNameLength);
    QVERIFY2(backups[0].startsWith(QStringLiteral("User") + QString(letters * 3 / 4, letter)),
             qPrintable(backups[0]));
    QVERIFY(backups[0].endsWith(QStringLiteral(".bak")));
    QVERIFY(readBytes(folder + QStringLiteral("/backup/") + backups[0]) == sample.bytes);
    // Nothing but the file and its backups is left beside it.
    QCOMPARE(filesIn(folder), QStringList{QFileInfo(path).fileName()});

    // Two long names that differ only at their ends get two names.
    const QDateTime when(QDate(2026, 12, 20), QTime(14, 30, 5));
    const QString a = BackupSession::backupName(stem + QStringLiteral("い.vz"), when);
    const QString b = BackupSession::backupName(stem + QStringLiteral("う.vz"), when);
    QVERIFY(a != b);
    QVERIFY(PlatformFile::nameLength(a) <= PlatformFile::kMaxNameLength);
    QCOMPARE(BackupSession::backupName(stem + QStringLiteral("い.vz"), when), a);
}

void TestBackup::failedBackupLeavesNoFolder()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample);
    QVERIFY(!path.isEmpty());
    BackupSession session;
    const QString data = m_dir.filePath(QStringLiteral("data-%1").arg(++m_folders));
    session.setFallbackFolder(data + QStringLiteral("/vz4editor/backup"));

    // Every backup write fails: both folders are tried, and neither stays.
    PlatformFile::Seam::setHook([](PlatformFile::Seam::Step step) {
        return step == PlatformFile::Seam::Step::BackupWrite ? 28 /* ENOSPC */ : 0;
    });
    const StoreOutcome store = storeYearChange(path, session);
    PlatformFile::Seam::setHook({});
    QCOMPARE(store.error.kind, FileErrorKind::BackupFailed);
    QCOMPARE(store.error.backupRefusals.size(), 2);
    QVERIFY(readBytes(path) == sample.bytes);
    QCOMPARE(QDir(QFileInfo(path).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("User1.vz")});
    QVERIFY(!QFileInfo::exists(data));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
