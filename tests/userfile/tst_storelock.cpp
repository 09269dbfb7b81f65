// Stores of one file at the same time: each holds the file's lock from its
// re-read to its read-back, so a store that reports success is in the file
// and the others are refused without writing; a store that cannot get the
// lock within the wait writes nothing; the lock file goes once released.

#include "helper_files.h"
#include "shell/text/FileErrorText.h"
#include "support/core/SampleUserFile.h"
#include "userfile/PlatformFile.h"
#include "userfile/UserFileBackup.h"
#include "userfile/UserFileIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace vz4;

using namespace TestFiles;

class TestStoreLock : public QObject
{
    Q_OBJECT

private:
    QString writeSample(const Sample::SampleFile &sample, const QString &fileName);

    QTemporaryDir m_dir;
    QString m_fallback;
    int m_folders = 0;

private slots:
    void initTestCase();

    void concurrentStoresLoseNothing_data();
    void concurrentStoresLoseNothing();
    void heldLockRefusesTheStore();
};

QString TestStoreLock::writeSample(const Sample::SampleFile &sample, const QString &fileName)
{
    const QString folder = m_dir.filePath(QStringLiteral("f-%1").arg(++m_folders));
    if (!QDir().mkpath(folder)) {
        return {};
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    return sample.writeTo(path) ? path : QString();
}

void TestStoreLock::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_fallback = m_dir.filePath(QStringLiteral("fallback"));
    QVERIFY(QDir().mkpath(m_fallback));
}

void TestStoreLock::concurrentStoresLoseNothing_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<bool>("hardLinked"); // stored in place
    QTest::addColumn<int>("stores");
    QTest::newRow("two, plain") << Edition::Plain << false << 2;
    QTest::newRow("eight, pk") << Edition::Pk << false << 8;
    QTest::newRow("eight, in place") << Edition::Plain << true << 8;
}

void TestStoreLock::concurrentStoresLoseNothing()
{
    QFETCH(Edition, edition);
    QFETCH(bool, hardLinked);
    QFETCH(int, stores);

    for (int round = 0; round < 3; ++round) {
        const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
        const QString path = writeSample(sample, fileNameFor(edition));
        QVERIFY(!path.isEmpty());
        const QString folder = QFileInfo(path).absolutePath();
        if (hardLinked) {
#ifdef Q_OS_UNIX
            const QString other = m_dir.filePath(QStringLiteral("hard-%1").arg(m_folders));
            QCOMPARE(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                0);
#else
            const QString other = m_dir.filePath(QStringLiteral("hard-%1").arg(m_folders));
            QVERIFY(CreateHardLinkW(QDir::toNativeSeparators(other).toStdWString().c_str(),
                                    QDir::toNativeSeparators(path).toStdWString().c_str(),
                                    nullptr));
#endif
        }
        // Each store adds its own power of two to the play year: the year
        // the file ends with tells which stores are in it.
        QList<ChildStore> children;
        for (int i = 0; i < stores; ++i) {
            ChildStore store;
            store.path = path;
            store.fallbackFolder = m_fallback;
            store.yearStep = 1 << i;
            children << store;
        }
        const QList<ChildResult> results = runChildren(children);

        int succeeded = 0;
        int added = 0;
        for (int i = 0; i < stores; ++i) {
            const ChildResult &r = results.at(i);
            QVERIFY(r.ran && !r.killed);
            const FileErrorKind kind = FileErrorKind(r.code);
            QVERIFY2(kind == FileErrorKind::None || kind == FileErrorKind::ChangedOnDisk ||
                         kind == FileErrorKind::Locked,
                     qPrintable(QStringLiteral("store %1: %2").arg(i).arg(r.code)));
            if (kind == FileErrorKind::None) {
                ++succeeded;
                added += 1 << i;
            }
        }
        QVERIFY(succeeded >= 1);
        QCOMPARE(Sample::s16(readBytes(path), 58), qint16(Sample::s16(sample.bytes, 58) + added));
        // Every other byte as it was, and nothing left beside the file.
        QByteArray expected = sample.bytes;
        Sample::putS16(expected, 58, qint16(Sample::s16(sample.bytes, 58) + added));
        QVERIFY(readBytes(path) == expected);
        QCOMPARE(filesIn(folder), QStringList{QFileInfo(path).fileName()});
        // Each store that wrote kept the version it overwrote.
        QCOMPARE(backupsBeside(path).size(), succeeded);
    }
}

void TestStoreLock::heldLockRefusesTheStore()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(sample, QStringLiteral("User1.vz"));
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY(load.error.ok());
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);

    // Another store holds the lock (this process, through a handle of its
    // own): flock on POSIX, the lock file open without sharing on Windows.
    const QString lockName = folder + QStringLiteral("/.User1.vz.lock");
#ifdef Q_OS_UNIX
    const int held =
        ::open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    auto releaseHeld = [held] { ::close(held); };
#else
    const HANDLE held = CreateFileW(QDir::toNativeSeparators(lockName).toStdWString().c_str(),
                                    GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    auto releaseHeld = [held] { CloseHandle(held); };
#endif

    BackupSession backups;
    backups.setFallbackFolder(m_fallback);
    QElapsedTimer waited;
    waited.start();
    const StoreOutcome refused = StoreIntoUserFile(load.file, model, WriteTargets::all(), backups);
    QCOMPARE(refused.error.kind, FileErrorKind::Locked);
    QVERIFY(waited.elapsed() >= PlatformFile::kLockWaitMs - 100);
    QCOMPARE(FileErrorMessage(refused.error), FileErrorSummary(FileErrorKind::Locked));
    QVERIFY(readBytes(path) == sample.bytes);
    QVERIFY(backupsBeside(path).isEmpty());
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/backup")));

    // Released while the next store waits: that store goes ahead.
    std::thread release([releaseHeld] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        releaseHeld();
    });
    waited.restart();
    const StoreOutcome stored = StoreIntoUserFile(load.file, model, WriteTargets::all(), backups);
    const qint64 waitedMs = waited.elapsed();
    release.join();
    QVERIFY2(stored.error.ok(), qPrintable(FileErrorMessage(stored.error)));
    QVERIFY(waitedMs >= 250);
    QCOMPARE(Sample::s16(readBytes(path), 58), model.playDate.year);
    // The lock file goes with the lock.
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("User1.vz")});
}

int main(int argc, char **argv)
{
    if (int code = 0; runAsChild(argc, argv, code)) {
        return code;
    }
    QCoreApplication app(argc, argv);
    TestStoreLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storelock.moc"
