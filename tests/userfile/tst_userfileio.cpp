/*
 * Runs ReadUserFile and StoreIntoUserFile against real files and checks what they return and what
 * is left on disk. A test typically writes a generated sample into a fresh folder, loads it and
 * compares the result with the sample's own layout and names, or expects one error kind and the
 * same bytes as before. Store tests hand the loaded file back together with a model, so a load
 * comes before every store, and what happens to the file in between is often the point of the
 * test. Cases that depend on permissions run partly in a child process, for which main has a
 * branch of its own.
 */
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
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vz4;

using namespace TestFiles;

namespace {

// Loads and stores path (every target, unchanged) as a user who owns neither
// the file nor its folder: as user 65534 when the test runs as root. The
// store's error kind, kLoadFailed + the load's kind, or -1 when setpriv is
// missing.
int storeAsUnprivileged(const QString &path, const QString &fallback)
{
    ChildStore store;
    store.path = path;
    store.fallbackFolder = fallback;
    store.change = false;
    store.unprivileged = true;
    // The load and the store run in a process of their own, because the user switch must not touch
    // the test process, which still has to compare and clean up the files.
    const ChildResult r = runChild(store);
    // A child that was killed left no usable exit code, so it gives -1 as well and the caller
    // skips.
    return r.ran && !r.killed ? r.code : -1;
}

// A missing file gives -1, which equals no permission bits, so a comparison with an expected mode
// fails instead of passing by chance.
int posixMode(const QString &path)
{
    const FileId id = fileId(path);
    return id.exists ? id.mode : -1;
}

bool setPosixMode(const QString &path, int mode)
{
    return setMode(path, mode);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills a table
// of rows, and the slot of the same name then runs once per row, fetching the columns by name and
// type; a QFETCH that does not match its addColumn aborts the run.
class TestUserFileIo : public QObject
{
    Q_OBJECT

private:
    // Writes a sample of the edition into a fresh folder of m_dir.
    QString writeSample(Edition edition, const Sample::SampleFile &sample,
                        const QString &subFolder = QStringLiteral("f"));

    // Lives as long as the test object, so the files of all tests pile up in it until main
    // returns. Each test therefore needs folder or file names that no other test uses.
    QTemporaryDir m_dir;
    // Raised before each use and never reset, so the numbered folders stay apart whatever their
    // prefix: a first sample in f-1 may be followed by bad-2 and name-3. Each data row gets a
    // fresh folder this way.
    int m_folders = 0;

private slots:
    void initTestCase();
    void cleanup();

    void loadsBothEditions_data();
    void loadsBothEditions();
    void missingFileOrFolderIsNoUserFile();
    void shortFileRefused_data();
    void shortFileRefused();
    void badFileRefusedWithoutWrite_data();
    void badFileRefusedWithoutWrite();
    void editionFromTheFileName_data();
    void editionFromTheFileName();
    void tablesOnTopOfEachOtherRefused_data();
    void tablesOnTopOfEachOtherRefused();
    void hugeFileRefusedUnread();
    void specialFilesRefused();
    void unreadableFileRefused();

    void unchangedStoreKeepsFile_data();
    void unchangedStoreKeepsFile();
    void storeThroughSymlinkKeepsLink();
    void changedOnDiskRefused_data();
    void changedOnDiskRefused();
    void unwritableFileRefused();
    void missingFolderRefused();
    void linkLoopAndLongPathNamed_data();
    void linkLoopAndLongPathNamed();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();
    void fileNamedByBytesThatAreNoText();
    void strayWriteRefused();
    void movedTablesRefused_data();
    void movedTablesRefused();
};

// Gives the full path of the written file, or an empty string when the folder or the file could
// not be made. QVERIFY returns from its function without a value and so cannot be used here;
// callers check for the empty path themselves.
QString TestUserFileIo::writeSample(Edition edition, const Sample::SampleFile &sample,
                                    const QString &subFolder)
{
    const QString folder = m_dir.filePath(QStringLiteral("%1-%2").arg(subFolder).arg(++m_folders));
    if (!QDir().mkpath(folder)) {
        return {};
    }
    // The name has to fit the edition, since the loader takes the edition from it and refuses
    // content of the other one.
    const QString path = folder + QLatin1Char('/') + fileNameFor(edition);
    return sample.writeTo(path) ? path : QString();
}

void TestUserFileIo::initTestCase()
{
    // A failure in this slot keeps Qt Test from running any of the test functions, which would all
    // fail without the folder.
    QVERIFY(m_dir.isValid());
    // The fallback folder lies inside m_dir, so whatever a store puts there goes away with the
    // rest of the run's files.
    BackupSession::thisRun().setFallbackFolder(m_dir.filePath(QStringLiteral("fallback")));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("fallback"))));
#ifdef Q_OS_UNIX
    // An unprivileged user must reach the files in here.
    QVERIFY(setPosixMode(m_dir.filePath(QStringLiteral("fallback")), 0777));
    // QTemporaryDir creates its folder for the owner alone. Without the read and search bits for
    // others, no other user could open a file below it, whatever that file's own mode.
    QVERIFY(setPosixMode(m_dir.path(), 0755));
#endif
}

// Runs after each test function and each data row, also when a check failed halfway, so a test may
// return early without restoring folder modes itself.
void TestUserFileIo::cleanup()
{
#ifdef Q_OS_UNIX
    // Read-only folders left by a test would stop QTemporaryDir from removing them.
    const QStringList folders = QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Only the folders directly under m_dir are reset. A test that takes rights away from a deeper
    // folder has to give them back itself.
    for (const QString &name : folders) {
        setPosixMode(m_dir.filePath(name), 0755);
    }
#endif
}

void TestUserFileIo::loadsBothEditions_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("plain") << Edition::Plain;
    QTest::newRow("PK") << Edition::Pk;
}

// Checks the load in three layers: the raw bytes, the profile that says which edition it is and
// where each table begins, and the model decoded from those tables. Expected values come from the
// sample that made the file.
void TestUserFileIo::loadsBothEditions()
{
    QFETCH(Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
    const QString path = writeSample(edition, sample);
    QVERIFY(!path.isEmpty());

    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    const LoadedUserFile &file = load.file;
    QCOMPARE(file.path, path);
    QCOMPARE(file.bytes, sample.bytes);
    QCOMPARE(file.profile.edition, edition);
    // The city table is located by the name ロンドン and the standby table by a byte marker. Both must
    // have been found, or the bases compared below would rest on something else.
    QVERIFY(file.profile.cityAnchorFound);
    QVERIFY(file.profile.standbyPatternFound);
    for (int t = 0; t < kTableCount; ++t) {
        QVERIFY2(file.profile.isValid(TableId(t)), qPrintable(QString::number(t)));
    }
    QCOMPARE(file.profile.table(TableId::Cities).base, sample.layout.cityBase);
    QCOMPARE(file.profile.table(TableId::Standby).base, sample.layout.standbyBase);
    QCOMPARE(file.profile.table(TableId::Countries).base, sample.layout.countryBase);

    // The model holds the file's tables, not an empty default.
    QCOMPARE(file.model.regions[0].name, sample.regionNames.value(0));
    // Region 55 is the last of 56. A wrong record stride would go unnoticed at record 0, where it
    // is multiplied by zero, and shows here.
    QCOMPARE(file.model.regions[55].name, sample.regionNames.value(55));
    QCOMPARE(file.model.cities[0].name, QStringLiteral("ロンドン"));
    QCOMPARE(file.model.generals[0].name, sample.generalNames.value(0));
    QCOMPARE(file.model.countries[0].name, sample.countryNames.value(0));
    // The expected values are read straight from the sample's bytes, the year as a signed 16-bit
    // number at offset 58 and play country 7 as one byte at 71, so they do not depend on the
    // loader's decoding.
    QCOMPARE(file.model.playDate.year, Sample::s16(sample.bytes, 58));
    QCOMPARE(file.model.playCountries[7], Sample::u8(sample.bytes, 71));
}

void TestUserFileIo::missingFileOrFolderIsNoUserFile()
{
    // Neither the folder nor the file exists here; both cases count as Missing.
    const LoadOutcome missing = ReadUserFile(m_dir.filePath(QStringLiteral("nothing/User1.vz")));
    QCOMPARE(missing.error.kind, FileErrorKind::Missing);

    const QString folder = m_dir.filePath(QStringLiteral("User2.vz"));
    QVERIFY(QDir().mkpath(folder));
    const LoadOutcome notAFile = ReadUserFile(folder);
    QCOMPARE(notAFile.error.kind, FileErrorKind::CannotOpen);
    // CannotOpen alone could also come from a failed open. The operation shows that the path was
    // refused when its kind was checked, since a folder may well carry a user file's name.
    QCOMPARE(notAFile.error.fault.operation, FileOperation::CheckKind);
}

void TestUserFileIo::shortFileRefused_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("accepted");

    // The country table is the last table of the sample; a country record's
    // last touched byte is its last owned-city slot at +304. The PK edition
    // also writes play country 7 at 915525.
    for (const Edition edition : {Edition::Plain, Edition::Pk}) {
        const Sample::Layout layout = Sample::Layout::of(sampleEdition(edition));
        // A length, not an offset: there are 80 countries, so the last record starts at 79
        // strides, and its last byte at +304 needs a file that reaches +305. The row with one byte
        // less lacks just that byte.
        const qint64 countriesEnd = layout.countryBase + 79 * qint64(layout.countryStride) + 305;
        const QByteArray name = edition == Edition::Pk ? "PK" : "plain";
        QTest::newRow(name + " empty") << edition << qint64(0) << false;
        // 100 bytes hold the play year at 58 and play country 7 at 71, so the fixed fields near
        // the start could be read; the file must be refused all the same.
        QTest::newRow(name + " play fields only") << edition << qint64(100) << false;
        QTest::newRow(name + " last country one byte short")
            << edition << countriesEnd - 1 << false;
        if (edition == Edition::Pk) {
            // 2601 * 7 is 18207, and 897318 + 18207 gives the offset 915525. A file has to be one
            // byte longer than that, 915526 bytes, to contain it.
            constexpr qint64 copyEnd = 897318 + 2601 * 7 + 1;
            QTest::newRow("PK play-country copy one byte short") << edition << copyEnd - 1 << false;
            // Both the last country and the last play-country copy must fit, so the shortest
            // accepted length is the larger of the two ends.
            QTest::newRow("PK just long enough")
                << edition << std::max(countriesEnd, copyEnd) << true;
        } else {
            QTest::newRow("plain just long enough") << edition << countriesEnd << true;
        }
    }
}

void TestUserFileIo::shortFileRefused()
{
    QFETCH(Edition, edition);
    QFETCH(qint64, length);
    QFETCH(bool, accepted);

    Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
    // truncate() does nothing when the length is beyond the end. Without this check such a row
    // would silently test the whole sample.
    QVERIFY(length <= sample.bytes.size());
    sample.bytes.truncate(length);
    const QString path = writeSample(edition, sample);
    QVERIFY(!path.isEmpty());

    const LoadOutcome load = ReadUserFile(path);
    if (accepted) {
        QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
        // An accepted file is kept at its full length, neither padded nor cut to the last table.
        QCOMPARE(load.file.bytes.size(), length);
    } else {
        QCOMPARE(load.error.kind, FileErrorKind::TooShort);
    }
    // Holds for accepted and refused rows alike: a load leaves the file as it was.
    QCOMPARE(readBytes(path), sample.bytes);
}

void TestUserFileIo::badFileRefusedWithoutWrite_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<FileErrorKind>>("kinds"); // the error is one of these

    // Where the cut falls decides whether the length check or the search for the tables notices
    // first. Both answers are right, so a cut row accepts either kind.
    const QList<FileErrorKind> cut{FileErrorKind::TooShort, FileErrorKind::TablesNotFound};
    for (const Edition edition : {Edition::Plain, Edition::Pk}) {
        const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
        const Sample::Layout &l = sample.layout;
        const QByteArray e = edition == Edition::Pk ? "PK " : "plain ";
        QTest::newRow(e + "0 bytes") << edition << QByteArray() << QList{FileErrorKind::TooShort};
        QTest::newRow(e + "1 byte")
            << edition << sample.bytes.left(1) << QList{FileErrorKind::TooShort};

        // Each table's first touched byte, and its last record's end.
        const QList<std::tuple<const char *, qint64, qint64>> tables = {
            {"regions", l.regionBase, l.regionBase + 55 * l.regionStride + 17},
            {"item names", l.itemBase, l.itemBase + 79 * l.itemStride + 22},
            {"troop types", l.troopBase,
             l.troopBase + (l.troopCount - 1) * qint64(l.troopStride) + l.troopFieldsOffset + 5},
            {"generals", l.generalBase - 4,
             l.generalBase + 499 * qint64(l.generalStride) + (edition == Edition::Pk ? 53 : 51)},
            {"queens", l.queenBase - 2, l.queenBase + 199 * l.queenStride + 26},
            {"cities", l.cityBase, l.cityBase + 79 * qint64(l.cityStride) + 287},
            {"standby", l.standbyBase, l.standbyBase + 99 * 5 + 5},
            {"countries", l.countryBase, l.countryBase + 79 * qint64(l.countryStride) + 305},
        };
        // An offset is also the length of all that lies before it: left(first) drops the table
        // whole, left(first + 1) keeps a single byte, and left(end - 1) lacks the last byte of the
        // last record. For standby, 100 records of 5 bytes, the end is base + 99 * 5 + 5 = base +
        // 500. The first byte is not always the base: generals begin 4 bytes before theirs, queens
        // 2 bytes before.
        for (const auto &[name, first, end] : tables) {
            QTest::addRow("%s cut before %s", e.constData(), name)
                << edition << sample.bytes.left(first) << cut;
            QTest::addRow("%s cut one byte into %s", e.constData(), name)
                << edition << sample.bytes.left(first + 1) << cut;
            QTest::addRow("%s cut one byte short of the end of %s", e.constData(), name)
                << edition << sample.bytes.left(end - 1) << cut;
        }

        // Bytes of a user file's length in which nothing is where it belongs.
        QByteArray noise(sample.bytes.size(), Qt::Uninitialized);
        // The fixed seeds give the same noise on every run, so a failing row can be repeated.
        QRandomGenerator random(edition == Edition::Pk ? 7 : 3);
        for (char &b : noise) {
            // The upper bound is exclusive, so this yields 0 to 255, every value a byte can have.
            b = char(random.bounded(256));
        }
        QTest::newRow(e + "random bytes")
            << edition << noise << QList{FileErrorKind::TablesNotFound};
    }

    // PK without "ロンドン", whose first "パリ" lies too early for city 1:
    // the city table would begin before the file.
    Sample::SampleFile early = Sample::makeSample(Sample::Edition::Pk);
    Sample::removeCityName(early, 0);
    Sample::putName(early.bytes, 5000, QStringLiteral("パリ"));
    QTest::newRow("PK fallback anchor too early")
        << Edition::Pk << early.bytes << QList{FileErrorKind::TablesNotFound};
}

void TestUserFileIo::badFileRefusedWithoutWrite()
{
    QFETCH(Edition, edition);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<FileErrorKind>, kinds);

    const QString folder = m_dir.filePath(QStringLiteral("bad-%1").arg(++m_folders));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + fileNameFor(edition);
    // The rows carry bare bytes and no SampleFile, so the folder and the file are made here
    // instead of by writeSample.
    QVERIFY(writeBytes(path, bytes));
    // Taken before the load: a rewrite with identical bytes would pass the comparison of the
    // contents, but can show in the time stamp.
    const QDateTime modified = QFileInfo(path).lastModified();

    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(kinds.contains(load.error.kind), qPrintable(FileErrorMessage(load.error)));
    // Each refusal must also come with a text that can be shown to the user.
    QVERIFY(!FileErrorMessage(load.error).isEmpty());
    // Nothing of the file is handed on, and nothing was written.
    QVERIFY(load.file.bytes.isEmpty());
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    // Hidden entries and folders are listed too, so a temporary file or a backup folder left
    // beside the file would make this fail.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{fileNameFor(edition)});
}

void TestUserFileIo::editionFromTheFileName_data()
{
    QTest::addColumn<Edition>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<FileErrorKind>("kind"); // None: loads in the content's edition

    QTest::newRow("PK as USER1.VZP") << Edition::Pk << "USER1.VZP" << FileErrorKind::None;
    QTest::newRow("PK as User1.Vzp") << Edition::Pk << "User1.Vzp" << FileErrorKind::None;
    QTest::newRow("plain as USER1.VZ") << Edition::Plain << "USER1.VZ" << FileErrorKind::None;
    // Only the last part of the path counts. A search for .vzp in the whole path would take this
    // file for PK.
    QTest::newRow("plain in a folder named .vzp")
        << Edition::Plain << "saves.vzp/User1.vz" << FileErrorKind::None;
    // The counterpart: the folder's extension does not help a file that has none. The name then
    // counts as plain, and the PK content is reported as such.
    QTest::newRow("PK in a folder named .vzp, without extension")
        << Edition::Pk << "saves.vzp/User1" << FileErrorKind::LooksPk;
    QTest::newRow("PK named User1.vz") << Edition::Pk << "User1.vz" << FileErrorKind::LooksPk;
    // LooksPlain and LooksPk name what the content looks like, not what the file name promises.
    QTest::newRow("plain named User1.vzp")
        << Edition::Plain << "User1.vzp" << FileErrorKind::LooksPlain;
    QTest::newRow("plain named USER1.VZP")
        << Edition::Plain << "USER1.VZP" << FileErrorKind::LooksPlain;
}

// The edition follows from the file's own name, in any case; content of the
// other edition is refused before anything of it is read as tables.
void TestUserFileIo::editionFromTheFileName()
{
    QFETCH(Edition, content);
    QFETCH(QString, fileName);
    QFETCH(FileErrorKind, kind);

    const Sample::SampleFile sample = Sample::makeSample(sampleEdition(content));
    const QString path = m_dir.filePath(QStringLiteral("name-%1/").arg(++m_folders) + fileName);
    // A row's file name may bring a folder of its own, as in saves.vzp/User1.vz, so the folders
    // are made from the finished path.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(sample.writeTo(path));

    const LoadOutcome load = ReadUserFile(path);
    // Rows that should load are compared as well, with None, so an unexpected error stops the test
    // before the profile is looked at.
    QCOMPARE(load.error.kind, kind);
    if (kind != FileErrorKind::None) {
        QVERIFY(load.file.bytes.isEmpty());
        QCOMPARE(readBytes(path), sample.bytes);
        return;
    }
    QCOMPARE(load.file.profile.edition, content);
    QCOMPARE(load.file.profile.table(TableId::Generals).base, sample.layout.generalBase);
    QCOMPARE(load.file.model.troopTypes[0].name, sample.troopTypeNames.value(0));
    QCOMPARE(load.file.model.generals[0].name, sample.generalNames.value(0));
}

void TestUserFileIo::tablesOnTopOfEachOtherRefused_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QByteArray>("bytes");

    for (const Edition edition : {Edition::Plain, Edition::Pk}) {
        const QByteArray e = edition == Edition::Pk ? "PK " : "plain ";
        const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
        const Sample::Layout &l = sample.layout;

        // General 10 named "ロンドン": the city table would be found inside the generals.
        QByteArray general = sample.bytes;
        // The generals lie before the cities, so a search from the front meets this name before
        // the real first city.
        Sample::putName(general, l.generalBase + 10 * qint64(l.generalStride),
                        QStringLiteral("ロンドン"));
        QTest::newRow(e + "general named London") << edition << general;

        // A copy of the standby marker in the bytes of queen 20: the standby
        // table inside the queens, the country table inside the cities.
        QByteArray queen = sample.bytes;
        // 12 bytes are replaced by 12 others. The length and the place of every other table stay
        // the same, so the second marker is the only thing wrong with the file.
        queen.replace(l.queenBase + 20 * qint64(l.queenStride), 12,
                      QByteArray::fromHex("ffffffff64646464ffffffff"));
        QTest::newRow(e + "standby marker among the queens") << edition << queen;
    }
}

void TestUserFileIo::tablesOnTopOfEachOtherRefused()
{
    QFETCH(Edition, edition);
    QFETCH(QByteArray, bytes);

    const QString folder = m_dir.filePath(QStringLiteral("over-%1").arg(++m_folders));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + fileNameFor(edition);
    QVERIFY(writeBytes(path, bytes));

    const LoadOutcome load = ReadUserFile(path);
    // The file has its full length and every anchor is present, so this must not come out as
    // TooShort or TablesNotFound: what is wrong is where the tables would lie relative to each
    // other.
    QCOMPARE(load.error.kind, FileErrorKind::TablesOverlap);
    QVERIFY(load.file.bytes.isEmpty());
    QCOMPARE(readBytes(path), bytes);
}

// A file far longer than any user file is refused from its length, before a
// byte of it is read: a sparse file of 3 GiB would take that much memory. The
// limit itself is still read; a file that grew past it since its load is not
// stored into.
void TestUserFileIo::hugeFileRefusedUnread()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(Edition::Plain, sample);
    QVERIFY(!path.isEmpty());
    // Used only for resizing. QFile::resize works by name on a file that is not open, so no handle
    // is held while the loads and the store run.
    QFile file(path);

    QVERIFY(file.resize(kUserFileSizeLimit)); // sparse: zeros behind the sample
    // The zeros behind the last table do no harm: extra length alone is no reason to refuse a file
    // up to the limit.
    const LoadOutcome atLimit = ReadUserFile(path);
    QVERIFY2(atLimit.error.ok(), qPrintable(FileErrorMessage(atLimit.error)));
    QCOMPARE(atLimit.file.bytes.size(), kUserFileSizeLimit);

    // One byte more is the first length that is refused.
    QVERIFY(file.resize(kUserFileSizeLimit + 1));
    QCOMPARE(ReadUserFile(path).error.kind, FileErrorKind::TooLarge);
    // atLimit was loaded before the file grew, so its bytes no longer match the disk either. The
    // answer has to be TooLarge and not ChangedOnDisk, which means the length is checked before
    // the contents are compared.
    const StoreOutcome store =
        StoreIntoUserFile(atLimit.file, atLimit.file.model, WriteTargets::all());
    QCOMPARE(store.error.kind, FileErrorKind::TooLarge);
    QCOMPARE(QFileInfo(path).size(), kUserFileSizeLimit + 1);
    // The refusal comes before a backup is made, which would have copied the oversized file.
    QVERIFY(backupsBeside(path).isEmpty());

#ifdef Q_OS_UNIX
    // Sparse here; on Windows the disk would have to hold it.
    QVERIFY(file.resize(qint64(3) << 30));
    QCOMPARE(ReadUserFile(path).error.kind, FileErrorKind::TooLarge);
#endif
    // Cutting the file back to the sample's length brings its front part into view again, which
    // must have come through all the steps unchanged.
    QVERIFY(file.resize(sample.bytes.size()));
    QCOMPARE(readBytes(path), sample.bytes);
}

void TestUserFileIo::specialFilesRefused()
{
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading would wait for a writer: it is refused first.
    const QString fifo = m_dir.filePath(QStringLiteral("User3.vz"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const LoadOutcome load = ReadUserFile(fifo);
    QCOMPARE(load.error.kind, FileErrorKind::CannotOpen);
    // As with the folder above, the operation tells the kind check from a failed open.
    QCOMPARE(load.error.fault.operation, FileOperation::CheckKind);
#else
    QSKIP("FIFOs need POSIX");
#endif
}

void TestUserFileIo::unreadableFileRefused()
{
#ifdef Q_OS_UNIX
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(Edition::Plain, sample);
    QVERIFY(!path.isEmpty());
    // Root can read a file whatever its mode bits say, so as root the load has to happen in a
    // child that runs as another user.
    if (!isRoot()) {
        QVERIFY(setPosixMode(path, 0200)); // the owner may write, but not read
        QCOMPARE(ReadUserFile(path).error.kind, FileErrorKind::CannotOpen);
    } else {
        QVERIFY(setPosixMode(path, 0622)); // others may write root's file, but not read it
        ChildStore store;
        store.path = path;
        store.fallbackFolder = m_dir.filePath(QStringLiteral("fallback"));
        store.unprivileged = true;
        const ChildResult r = runChild(store);
        if (!r.ran) {
            QSKIP("setpriv is not installed");
        }
        // The offset kLoadFailed shows that the child was stopped by the load and never came to
        // the store.
        QCOMPARE(r.code, kLoadFailed + int(FileErrorKind::CannotOpen));
    }
    // The file must be readable again before its bytes can be compared.
    QVERIFY(setPosixMode(path, 0644));
    QCOMPARE(readBytes(path), sample.bytes);
#else
    QSKIP("POSIX permission bits only");
#endif
}

void TestUserFileIo::unchangedStoreKeepsFile_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("mode");
    for (const Edition edition : {Edition::Plain, Edition::Pk}) {
        const QByteArray name = edition == Edition::Pk ? "PK " : "plain ";
        QTest::newRow(name + "0644") << edition << 0644;
        QTest::newRow(name + "0640") << edition << 0640;
        QTest::newRow(name + "0600") << edition << 0600;
        QTest::newRow(name + "0444") << edition << 0444;
    }
}

void TestUserFileIo::unchangedStoreKeepsFile()
{
#ifdef Q_OS_UNIX
    QFETCH(Edition, edition);
    QFETCH(int, mode);
    // 0200 is the owner's write bit. 0444 & 0200 is 0, so that row needs root; 0640 & 0200 is
    // 0200, so that one runs for any user.
    if (!(mode & 0200) && !isRoot()) {
        QSKIP("only root may write a file without a write bit");
    }
    const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
    const QString path = writeSample(edition, sample);
    QVERIFY(!path.isEmpty());
    QVERIFY(setPosixMode(path, mode));
    if (isRoot()) {
        // The new file gets the old one's owner, not the writer's.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    }

    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    // The model is the one just loaded, so every table is written back with the values it had, and
    // the result must equal the old file byte for byte.
    const StoreOutcome store = StoreIntoUserFile(load.file, load.file.model, WriteTargets::all());
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    // No target may have been left out; otherwise the equal bytes below would only show that the
    // store did less.
    QVERIFY(store.skipped.none());

    QCOMPARE(readBytes(path), sample.bytes);
    QCOMPARE(QFileInfo(path).size(), sample.bytes.size());
    // The mode has to survive the store exactly, also 0444, and not be replaced by the default for
    // new files.
    QCOMPARE(posixMode(path), mode);
    if (isRoot()) {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(quint32(st.st_uid), kNobody);
        QCOMPARE(quint32(st.st_gid), kNobody);
    }
    // No temporary file may remain, hidden or not. Folders are not listed by QDir::Files, so a
    // backup folder would not make this fail.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{fileNameFor(edition)});
#else
    QSKIP("POSIX permission bits only");
#endif
}

void TestUserFileIo::storeThroughSymlinkKeepsLink()
{
#ifdef Q_OS_UNIX
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString real = writeSample(Edition::Plain, sample, QStringLiteral("saves"));
    QVERIFY(!real.isEmpty());
    const QString link = m_dir.filePath(QStringLiteral("User9.vz"));
    QVERIFY(QFile::link(real, link));

    LoadOutcome load = ReadUserFile(link);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    ScenarioModel model = load.file.model;
    // Flips the lowest bit in both bytes of the year, so each of the two bytes in the file is
    // certain to change: 0x05DC becomes 0x04DD. An increment would often touch just one of them.
    const qint16 year = qint16(load.file.model.playDate.year ^ 0x0101);
    model.playDate.year = year;
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all());
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));

    const QFileInfo linkInfo(link);
    // A store that put a new file in place of the given path would turn the link into a plain file
    // and leave the real one old.
    QVERIFY(linkInfo.isSymLink());
    QCOMPARE(linkInfo.symLinkTarget(), real);
    QByteArray expected = sample.bytes;
    // Only the year differs from the sample; every other byte of the real file must be as before.
    Sample::putS16(expected, 58, year);
    QCOMPARE(readBytes(real), expected);
#else
    QSKIP("symbolic links need POSIX here");
#endif
}

void TestUserFileIo::changedOnDiskRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("one byte of a city name") << QStringLiteral("name");
    QTest::newRow("the last byte") << QStringLiteral("last");
    QTest::newRow("same bytes, one more at the end") << QStringLiteral("longer");
    QTest::newRow("same bytes, one fewer at the end") << QStringLiteral("shorter");
    QTest::newRow("another save copied over it") << QStringLiteral("other");
}

// The load remembers the bytes it saw, and a store must refuse when the disk holds anything else,
// or it would overwrite someone else's newer save.
void TestUserFileIo::changedOnDiskRefused()
{
    QFETCH(QString, change);

    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const QString path = writeSample(Edition::Pk, sample);
    QVERIFY(!path.isEmpty());
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));

    QByteArray onDisk = sample.bytes;
    if (change == QLatin1String("name")) {
        const qint64 pos = sample.layout.cityBase + 1;
        // One flipped bit leaves the length alone, so only a comparison of the contents can notice
        // it.
        onDisk[pos] = char(onDisk[pos] ^ 0x01);
    } else if (change == QLatin1String("last")) {
        onDisk[onDisk.size() - 1] = char(onDisk[onDisk.size() - 1] ^ 0x80);
    } else if (change == QLatin1String("longer")) {
        // Here all the loaded bytes still match and only the length differs; comparing just the
        // common part would miss it.
        onDisk.append(char(0));
    } else if (change == QLatin1String("shorter")) {
        onDisk.chop(1);
    } else {
        onDisk = Sample::makeSample(Sample::Edition::Pk, 2).bytes;
    }
    // Guards the row itself: with equal bytes there would be no change to detect.
    QVERIFY(onDisk != sample.bytes);
    // Has to come after the load, so that load.file still holds the old contents.
    QVERIFY(writeBytes(path, onDisk));

    ScenarioModel model = load.file.model;
    // A changed model gives the store something to write, so it cannot come out right merely for
    // lack of work.
    model.playDate.year = qint16(model.playDate.year + 1);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all());
    QCOMPARE(store.error.kind, FileErrorKind::ChangedOnDisk);
    // The version found on disk stays, not the one that was loaded.
    QCOMPARE(readBytes(path), onDisk);
}

void TestUserFileIo::unwritableFileRefused()
{
#ifdef Q_OS_UNIX
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(Edition::Plain, sample);
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    // As root the file stays root's and 0644, so the unprivileged user may
    // read it but not write it; otherwise its write bits go.
    QVERIFY(setPosixMode(path, isRoot() ? 0644 : 0444));
    QVERIFY(setPosixMode(folder, 0755));

    const int kind = storeAsUnprivileged(path, m_dir.filePath(QStringLiteral("fallback")));
    if (kind == -1) {
        QSKIP("setpriv is not installed");
    }
    // Codes from kLoadFailed on mean that the load failed. The store was then never tried, and the
    // result says nothing about a file that cannot be written.
    if (kind >= kLoadFailed) {
        QSKIP("the temporary folder cannot be read by an unprivileged user");
    }
    QCOMPARE(FileErrorKind(kind), FileErrorKind::NotWritable);
    QCOMPARE(readBytes(path), sample.bytes);
    // The store must not make the file writable to get its way, nor leave it with another mode
    // after giving up.
    QCOMPARE(posixMode(path), isRoot() ? 0644 : 0444);
#else
    QSKIP("POSIX permission bits only");
#endif
}

void TestUserFileIo::missingFolderRefused()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(Edition::Plain, sample);
    QVERIFY(!path.isEmpty());
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));

    const QString folder = QFileInfo(path).absolutePath();
    // The load has to be finished by now: the test is about a folder that disappears between the
    // load and the store.
    QVERIFY(QDir(folder).removeRecursively());
    const StoreOutcome store = StoreIntoUserFile(load.file, load.file.model, WriteTargets::all());
    QCOMPARE(store.error.kind, FileErrorKind::NotWritable);
    // The store gives up while looking for the file, before it writes anything.
    QCOMPARE(store.error.fault.operation, FileOperation::Find);
    // The vanished folder must not be created again to make room for the file.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestUserFileIo::linkLoopAndLongPathNamed_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<FileErrorKind>("kind");
    QTest::newRow("link loop") << QStringLiteral("loop") << FileErrorKind::LinkLoop;
    QTest::newRow("file name too long") << QStringLiteral("name") << FileErrorKind::PathTooLong;
    QTest::newRow("path too long") << QStringLiteral("path") << FileErrorKind::PathTooLong;
}

void TestUserFileIo::linkLoopAndLongPathNamed()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, what);
    QFETCH(FileErrorKind, kind);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(Edition::Plain, sample);
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    QString named;
    if (what == QLatin1String("loop")) {
        named = folder + QStringLiteral("/User2.vz");
        // User2.vz points to User3.vz, which does not exist yet; a symbolic link may be made
        // before its target. The next line closes the loop by pointing User3.vz back.
        QVERIFY(QFile::link(folder + QStringLiteral("/User3.vz"), named));
        QVERIFY(QFile::link(named, folder + QStringLiteral("/User3.vz")));
    } else if (what == QLatin1String("name")) {
        // 4 + 300 + 3 gives a name of 307 characters, beyond the 255 bytes that common Unix file
        // systems allow for one name.
        named = folder + QStringLiteral("/User") + QString(300, u'9') + QStringLiteral(".vz");
    } else {
        named = folder;
        // Each round adds 201 characters, so the loop ends between 5000 and 5200, past the 4096
        // bytes Linux allows for a path. The single names have 200 characters, short enough that
        // only the whole path is too long. The folders are never created.
        while (named.size() < 5000) {
            named += QStringLiteral("/") + QString(200, u'd');
        }
        named += QStringLiteral("/User1.vz");
    }
    const LoadOutcome load = ReadUserFile(named);
    QCOMPARE(load.error.kind, kind);
    // A plain "missing" would mislead here, since the trouble lies in the path and not in an
    // absent file.
    QVERIFY(FileErrorMessage(load.error) != FileErrorSummary(FileErrorKind::Missing));

    // A store into a file whose path turned into such a one says so too.
    LoadOutcome loaded = ReadUserFile(path);
    QVERIFY(loaded.error.ok());
    // Only the path is exchanged; bytes, profile and model stay valid, so the error can come from
    // nothing but the path.
    loaded.file.path = named;
    const StoreOutcome store =
        StoreIntoUserFile(loaded.file, loaded.file.model, WriteTargets::all());
    QCOMPARE(store.error.kind, kind);
    QVERIFY(readBytes(path) == sample.bytes);
#else
    QSKIP("POSIX paths only");
#endif
}

void TestUserFileIo::namesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text"); // valid UTF-8: the path is that text
    QTest::newRow("ascii") << QByteArray("/saves/User1.vz") << true;
    QTest::newRow("japanese") << QByteArray("/セーブ/User1.vz") << true;
    QTest::newRow("four bytes") << QByteArray("/\xF0\x9F\x98\x80/User1.vz") << true;
    // A name may really contain U+FFFD. It is ordinary text and must stay distinct from a name in
    // which that character merely stands for an invalid byte.
    QTest::newRow("replacement character") << QByteArray("/User\xEF\xBF\xBD.vz") << true;
    // 0x83 can only continue a UTF-8 sequence, and no lead byte comes before it.
    QTest::newRow("stray byte") << QByteArray("/User\x83.vz") << false;
    QTest::newRow("code page 932") << QByteArray("/\x83\x5A\x81\x5B\x83\x75/User1.vz") << false;
    // 0xE3 announces a sequence of three bytes, but the name ends after two.
    QTest::newRow("cut short") << QByteArray("/User\xE3\x81") << false;
    QTest::newRow("overlong") << QByteArray("/User\xC0\xAF.vz") << false;
    QTest::newRow("surrogate") << QByteArray("/User\xED\xB2\x80.vz") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("/User\xF4\x90\x80\x80.vz") << false;
    // The lambda is called on the spot and gives a slash followed by the 128 bytes from 0x80 to
    // 0xFF, so no single high byte can get lost in the round trip unnoticed.
    QTest::newRow("every high byte") << [] {
        QByteArray all("/");
        for (int b = 0x80; b <= 0xFF; ++b) {
            all += char(b);
        }
        return all;
    }() << false;
}

void TestUserFileIo::namesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    const QString path = PlatformFile::decodeName(bytes);
#ifdef Q_OS_WIN
    // Names are UTF-16 there, never bytes: both ways are plain UTF-8, and
    // bytes that are no UTF-8 cannot name a file.
    QCOMPARE(path, QString::fromUtf8(bytes));
    QCOMPARE(PlatformFile::encodeName(path), path.toUtf8());
    if (!text) {
        QSKIP("file names are UTF-16 on Windows: these bytes name no file there");
    }
#endif
    // Decoding and encoding again must give the same bytes for text and non-text alike, or a file
    // could be listed but not opened again.
    QCOMPARE(PlatformFile::encodeName(path), bytes);
    // QString::fromUtf8 turns invalid bytes into U+FFFD, which cannot be undone. A decoded path
    // must therefore equal it for valid UTF-8 and differ from it for anything else.
    QCOMPARE(path == QString::fromUtf8(bytes), text);
    // What is shown differs from the path only where the path carries bytes that are no text, so a
    // shown name cannot always be used to open the file.
    QCOMPARE(PlatformFile::displayName(path) == path, text);
}

void TestUserFileIo::fileNamedByBytesThatAreNoText()
{
#ifdef Q_OS_UNIX
    // Two files that Qt's own names would take for one.
    const QByteArray folder = QFile::encodeName(m_dir.filePath(QStringLiteral("bytes")));
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    const Sample::SampleFile mine = Sample::makeSample(Sample::Edition::Plain, 1);
    const Sample::SampleFile other = Sample::makeSample(Sample::Edition::Plain, 2);
    const QByteArray mineName = folder + "/User\x83.vz";
    const QByteArray otherName = folder + "/User\xEF\xBF\xBD.vz";
    // Plain POSIX calls take the name as bytes, so this helper does not rely on the name
    // conversion under test. O_EXCL fails on an existing file, which would reveal two names
    // falling together. If open fails, close(-1) fails too and the result is false.
    const auto write = [](const QByteArray &name, const QByteArray &bytes) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool done = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) ==
                                         ssize_t(bytes.size());
        return ::close(fd) == 0 && done;
    };
    const auto read = [](const QByteArray &name) {
        QFile file;
        const int fd = ::open(name.constData(), O_RDONLY);
        // AutoCloseHandle passes the descriptor to the QFile, which closes it on leaving the
        // lambda. Any failure gives an empty array, which no sample equals.
        return fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
                   ? file.readAll()
                   : QByteArray();
    };
    QVERIFY(write(mineName, mine.bytes));
    QVERIFY(write(otherName, other.bytes));

    const QString path = PlatformFile::decodeName(mineName);
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    // The two samples differ, so the region name tells which of the two files was opened.
    QCOMPARE(load.file.model.regions[0].name, mine.regionNames.value(0));
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    BackupSession backups;
    const StoreOutcome store = StoreIntoUserFile(load.file, model, WriteTargets::all(), backups);
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    QCOMPARE(Sample::s16(read(mineName), 58), model.playDate.year);
    // Mixing up the two names would show here as a changed neighbour.
    QVERIFY(read(otherName) == other.bytes);
    // The backup is named after the file's own bytes.
    QVERIFY2(PlatformFile::encodeName(store.backupPath).startsWith(folder + "/backup/User\x83.vz."),
             qPrintable(PlatformFile::displayName(store.backupPath)));
    // The backup holds the contents from before the store, not the new year.
    QVERIFY(read(PlatformFile::encodeName(store.backupPath)) == mine.bytes);
    // A dialog that shows the stray byte as U+FFFD, and gives that: the
    // file of that very name while there is one, else the one file that
    // shows so, and none while two do.
    const QString shown = QFile::decodeName(folder) + QStringLiteral("/User\uFFFD.vz");
    // Both files are there now, and otherName is spelled exactly like the shown name, so it comes
    // back as given.
    QCOMPARE(PlatformFile::resolveShownName(shown), shown);
    QCOMPARE(::unlink(otherName.constData()), 0);
    // With otherName gone, mineName is the only file displayed that way, and its real path is
    // returned.
    QCOMPARE(PlatformFile::resolveShownName(shown), path);
    QVERIFY(write(folder + "/User\x84.vz", other.bytes));
    // Now the files with \x83 and \x84 both display as the shown name. Neither is picked; the name
    // comes back unchanged, although no file has it.
    QCOMPARE(PlatformFile::resolveShownName(shown), shown);
    // Names QTemporaryDir cannot remove.
    QCOMPARE(::unlink(PlatformFile::encodeName(store.backupPath).constData()), 0);
    QCOMPARE(::unlink(mineName.constData()), 0);
    QCOMPARE(::unlink((folder + "/User\x84.vz").constData()), 0);
#else
    QSKIP("file names are UTF-16 on Windows");
#endif
}

void TestUserFileIo::strayWriteRefused()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const QString path = writeSample(Edition::Plain, sample);
    QVERIFY(!path.isEmpty());
    LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));

    // A profile that puts the last city past the end, as a faulty location would.
    load.file.profile.table(TableId::Cities).base = load.file.bytes.size() - 100;
    // The base now lies 100 bytes before the end, while the fields of a city reach up to +286, so
    // even the first record runs past the file. The play date is added as a target that is in
    // range and really changed: the store must not write that part either.
    WriteTargets targets;
    targets.set(WriteTarget::PlayDate);
    targets.set(WriteTarget::Cities);
    ScenarioModel model = load.file.model;
    model.playDate.year = qint16(model.playDate.year + 1);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, targets);
    QCOMPARE(store.error.kind, FileErrorKind::StrayWrite);
    QCOMPARE(readBytes(path), sample.bytes);
}

void TestUserFileIo::movedTablesRefused_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<WriteTarget>("target");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");

    const QString london = QStringLiteral("ロンドン");
    // The plain edition has no fallback for the first city's name.
    QTest::newRow("plain, first city renamed")
        << Edition::Plain << WriteTarget::Cities << 0 << QStringLiteral("倫敦") << true;
    // PK can also locate the table by the second city, one record further on, and so arrives at
    // the same base.
    QTest::newRow("pk, first city renamed: found by the second")
        << Edition::Pk << WriteTarget::Cities << 0 << QStringLiteral("倫敦") << false;
    QTest::newRow("plain, general named the anchor, before the cities")
        << Edition::Plain << WriteTarget::Generals << 7 << london << true;
    QTest::newRow("pk, general named the anchor, before the cities")
        << Edition::Pk << WriteTarget::Generals << 7 << london << true;
    // The new name still begins with ロンドン, so the search hits the same offset as before.
    QTest::newRow("plain, first city keeps the anchor")
        << Edition::Plain << WriteTarget::Cities << 0 << QStringLiteral("ロンドン塔") << false;
}

// A store must not produce a file whose tables the next load would look for in the wrong place.
// Renaming the anchor, or giving its name to an earlier record, would do that.
void TestUserFileIo::movedTablesRefused()
{
    QFETCH(Edition, edition);
    QFETCH(WriteTarget, target);
    QFETCH(int, record);
    QFETCH(QString, name);
    QFETCH(bool, refused);

    const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
    const QString path = writeSample(edition, sample);
    QVERIFY(!path.isEmpty());
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY2(load.error.ok(), qPrintable(FileErrorMessage(load.error)));
    ScenarioModel model = load.file.model;
    if (target == WriteTarget::Cities) {
        model.cities[size_t(record)].name = name;
    } else {
        model.generals[size_t(record)].name = name;
    }
    WriteTargets targets;
    targets.set(target);
    const StoreOutcome store = StoreIntoUserFile(load.file, model, targets);
    if (refused) {
        QCOMPARE(store.error.kind, FileErrorKind::TablesMoved);
        QCOMPARE(readBytes(path), sample.bytes);
        return;
    }
    QVERIFY2(store.error.ok(), qPrintable(FileErrorMessage(store.error)));
    // Loading again from disk shows that the stored file still opens and that its city table is
    // found where it was.
    const LoadOutcome again = ReadUserFile(path);
    QVERIFY(again.error.ok());
    QCOMPARE(again.file.profile.table(TableId::Cities).base,
             load.file.profile.table(TableId::Cities).base);
    // Both rows that reach this line edit a city. An accepted row for a general would need a
    // comparison of its own here.
    QCOMPARE(again.file.model.cities[size_t(record)].name, name);
}

int main(int argc, char **argv)
{
    // The permission tests start this program again as a child. Such a call must do its one job
    // and return its code before Qt Test sees the arguments, or the child would run the whole
    // suite; this is why main is written out here.
    if (int code = 0; runAsChild(argc, argv, code)) {
        return code;
    }
    QCoreApplication app(argc, argv);
    TestUserFileIo test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userfileio.moc"
