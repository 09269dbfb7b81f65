// The backup before the first store of a run: what it holds, where it goes,
// its name, that later stores of the run make none, that nothing replaces an
// earlier backup, and that without a backup nothing is written.

#include "FileErrorText.h"
#include "SampleUserFile.h"
#include "UserFileBackup.h"
#include "UserFileIo.h"
#include "helper_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

class TestBackup : public QObject
{
    Q_OBJECT

private:
    QString writeSample(const Sample::SampleFile &sample);
    // Loads path, adds 1 to the play year and stores every target.
    StoreOutcome storeChanged(const QString &path, BackupSession &session);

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

StoreOutcome TestBackup::storeChanged(const QString &path, BackupSession &session)
{
    const LoadOutcome load = ReadUserFile(path);
    if (!load.error.ok()) {
        StoreOutcome failed;
        failed.error = load.error;
        return failed;
    }
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    return StoreIntoUserFile(load.file, model, WriteTargets::all(), session);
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
    const StoreOutcome store = storeChanged(path, session);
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
        const StoreOutcome store = storeChanged(i == 2 ? link : path, session);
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
        const StoreOutcome store = storeChanged(path, session);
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
    QVERIFY(storeChanged(first, session).error.ok());
    QVERIFY(storeChanged(second, session).error.ok());
    QVERIFY(storeChanged(first, session).error.ok());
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

    const StoreOutcome store = storeChanged(path, session);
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

    const StoreOutcome store = storeChanged(path, session);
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
    QVERIFY(storeChanged(path, session).error.ok());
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

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
