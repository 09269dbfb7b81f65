/*
 * Checks how the tables of a user file are located, by building byte arrays in memory and
 * comparing the resulting profile with offsets worked out by hand. Each case fills a buffer with
 * neutral bytes, plants city names or the standby marker at chosen places and passes the bytes to
 * LocateTables with an edition. The profile that comes back is then read directly, or handed to
 * ProfileFitsFile for a size check or to TablesApart for an overlap and order check. Some tables
 * have fixed places per edition, while the city, standby and country tables follow from what the
 * search finds, so the rows concentrate on the edges of those searches.
 */
#include "support/core/SampleUserFile.h"
#include "userfile/Cp932.h"
#include "userfile/TableLayout.h"
#include "userfile/TableLocator.h"

#include <QTest>

using namespace vz4;

namespace {

// The three names are 8, 4 and 6 bytes long. The rows that place a name at the end of the file
// subtract exactly these lengths, so a changed name needs changed offsets too.
const QByteArray kLondon = QByteArray::fromHex("838d839383688393");
const QByteArray kParis = QByteArray::fromHex("8370838a");
const QByteArray kCologne = QByteArray::fromHex("8350838b8393");

// A file of size bytes of filler with the given byte strings at their offsets.
struct Fixture
{
    // The filler 0x11 occurs neither in the three names nor in the standby marker, so a search can
    // match only bytes that a row has planted.
    explicit Fixture(qint64 size) : bytes(size, '\x11') {}
    // Overwrites in place and returns the fixture so that calls can be chained. Where two calls
    // cover the same bytes, the later one wins. The data must end within the buffer: replace()
    // cuts the replaced range at the end but inserts the data whole, so the file would grow. That
    // is why the rows for a cut-off name pass first(n).
    Fixture &put(qint64 pos, const QByteArray &data)
    {
        bytes.replace(pos, data.size(), data);
        return *this;
    }
    QByteArray bytes;
};

// Large enough for the last play-country copy at 915525 and for the planted anchors. Tables
// derived from an anchor may still end behind it, since locating them does not depend on the size.
constexpr qint64 kFileSize = 1100000;

// The end of table id's last touched byte.
qint64 tableEnd(const EditionProfile &profile, TableId id)
{
    const TableLocation &t = profile.table(id);
    return t.base + qint64(t.records - 1) * t.stride + Layout::recordSpan(id, profile.edition).high;
}

} // namespace

// Qt Test runs the private slots as test functions and pairs each one with the slot of the same
// name plus "_data", which supplies its rows. Renaming one of a pair without the other leaves
// QFETCH without its columns.
class TestTableLocator : public QObject
{
    Q_OBJECT

private slots:
    void detectEdition_data();
    void detectEdition();
    void cityBase_data();
    void cityBase();
    void standbyBase_data();
    void standbyBase();
    void standbyPatternBytes();
    void emptyFile();
    void fitsFile_data();
    void fitsFile();
    void fixedBases_data();
    void fixedBases();
    void fixedTables_data();
    void fixedTables();
    void tablesApart_data();
    void tablesApart();
};

void TestTableLocator::detectEdition_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pk");

    // The extension is compared without regard to case, and anything other than .vzp gives the
    // plain edition, the empty path included. There is no result for an unknown file.
    QTest::newRow("User1.vzp") << QStringLiteral("C:/game/User1.vzp") << true;
    QTest::newRow("User1.vz") << QStringLiteral("C:/game/User1.vz") << false;
    QTest::newRow("upper case USER1.VZP") << QStringLiteral("C:/game/USER1.VZP") << true;
    QTest::newRow("mixed case .Vzp") << QStringLiteral("/saves/User1.Vzp") << true;
    QTest::newRow("upper case USER1.VZ") << QStringLiteral("/saves/USER1.VZ") << false;
    QTest::newRow("no folder") << QStringLiteral("User2.vzp") << true;
    // Only the file's own name counts, never a folder's.
    QTest::newRow(".vz in a folder named .vzp")
        << QStringLiteral("/saves/old.vzp/User1.vz") << false;
    QTest::newRow(".vz in a folder named .vzp, Windows separators")
        << QStringLiteral("C:\\saves.vzp\\User1.vz") << false;
    // A backslash path has to work on every platform the test runs on, including those where Qt
    // does not treat the backslash as a separator.
    QTest::newRow(".vzp behind a Windows separator")
        << QStringLiteral("C:\\saves\\User1.vzp") << true;
    QTest::newRow("a file without extension in a folder named .vzp")
        << QStringLiteral("/saves.vzp/User1") << false;
    QTest::newRow(".vzp inside a name") << QStringLiteral("/saves/User1.vzpx") << false;
    QTest::newRow(".vzp before another extension")
        << QStringLiteral("/saves/User1.vzp.bak") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTableLocator::detectEdition()
{
    QFETCH(QString, path);
    QFETCH(bool, pk);
    QCOMPARE(DetectEdition(path), pk ? Edition::Pk : Edition::Plain);
}

void TestTableLocator::cityBase_data()
{
    QTest::addColumn<bool>("pk");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("anchorFound");
    QTest::addColumn<qint64>("base");

    // Changing one byte in a copy leaves kLondon itself intact and gives a name that agrees in
    // seven of eight bytes, which must not count as a match.
    QByteArray damagedLondon = kLondon;
    damagedLondon[3] = 'x';

    QTest::newRow("PK London") << true << Fixture(kFileSize).put(125597, kLondon).bytes << true
                               << true << qint64(125597);
    QTest::newRow("plain London at another place")
        << false << Fixture(kFileSize).put(130001, kLondon).bytes << true << true << qint64(130001);
    // Paris is the name of city 1, so the base is one stride in front of it: 134895 - 9298 =
    // 125597, the same place London would have given.
    QTest::newRow("PK London damaged, Paris behind it")
        << true << Fixture(kFileSize).put(125597, damagedLondon).put(134895, kParis).bytes << true
        << true << qint64(125597);
    // Cologne is city 2, two strides behind the base: 2 * 9298 = 18596.
    QTest::newRow("PK only Cologne")
        << true << Fixture(kFileSize).put(125597 + 18596, kCologne).bytes << true << true
        << qint64(125597);
    // The names are tried in a set order, London, Paris, Cologne, and the position in the file
    // does not matter between them. Cologne comes first in these bytes, yet the base is 300000 -
    // 9298 = 290702.
    QTest::newRow("PK Paris wins over Cologne")
        << true << Fixture(kFileSize).put(200000, kCologne).put(300000, kParis).bytes << true
        << true << qint64(300000 - 9298);
    QTest::newRow("PK London wins over an earlier Paris")
        << true << Fixture(kFileSize).put(20000, kParis).put(140000, kLondon).bytes << true << true
        << qint64(140000);
    // Without any anchor the PK edition falls back to 125597 and the table stays valid; only
    // cityAnchorFound tells that the place was assumed. The plain edition has no such fallback,
    // and the next row shows that it ignores Paris and Cologne.
    QTest::newRow("PK none of the three: usual place")
        << true << Fixture(kFileSize).bytes << true << false << qint64(125597);
    QTest::newRow("plain without London: no city table")
        << false << Fixture(kFileSize).put(134895, kParis).put(150000, kCologne).bytes << false
        << false << qint64(0);
    // The higher copy is written first to show that the lowest offset decides, not the order of
    // the put() calls.
    QTest::newRow("first of two Londons")
        << false << Fixture(kFileSize).put(400000, kLondon).put(125597, kLondon).bytes << true
        << true << qint64(125597);
    // From 5000 on seven bytes agree, because the real name at 5006 begins with the byte expected
    // there, and the eighth differs. A search that resumed behind the agreeing bytes, at 5007,
    // would miss the name at 5006.
    QTest::newRow("London overlapping a partial London")
        << false << Fixture(kFileSize).put(5000, kLondon.first(6)).put(5006, kLondon).bytes << true
        << true << qint64(5006);
    QTest::newRow("London at offset 0")
        << false << Fixture(kFileSize).put(0, kLondon).bytes << true << true << qint64(0);
    QTest::newRow("London behind stray London bytes")
        << false
        << Fixture(kFileSize).put(0, QByteArray::fromHex("8d8d838d83")).put(9, kLondon).bytes
        << true << true << qint64(9);
    // The last offset at which all eight bytes still fit. An off-by-one in the loop bound of the
    // search would lose this match, and the next row makes sure that seven bytes at the end are
    // neither matched nor read past.
    QTest::newRow("London at the very end")
        << false << Fixture(kFileSize).put(kFileSize - 8, kLondon).bytes << true << true
        << qint64(kFileSize - 8);
    QTest::newRow("London cut off by the end")
        << false << Fixture(kFileSize).put(kFileSize - 7, kLondon.first(7)).bytes << false << false
        << qint64(0);
    // The last place each search looks at, also when it is its first one.
    QTest::newRow("a file that is London alone") << false << kLondon << true << true << qint64(0);
    QTest::newRow("PK Paris at the very end")
        << true << Fixture(kFileSize).put(kFileSize - 4, kParis).bytes << true << true
        << qint64(kFileSize - 4 - 9298);
    QTest::newRow("PK Paris cut off by the end")
        << true << Fixture(kFileSize).put(kFileSize - 3, kParis.first(3)).bytes << true << false
        << qint64(125597);
    QTest::newRow("PK Cologne at the very end")
        << true << Fixture(kFileSize).put(kFileSize - 6, kCologne).bytes << true << true
        << qint64(kFileSize - 6 - 18596);
    // Locating does not reject a negative base: city 0 would lie 9298 bytes before the file, and
    // the table is still marked valid. Refusing such a profile is left to ProfileFitsFile.
    QTest::newRow("PK a file that is Paris alone")
        << true << kParis << true << true << qint64(-9298);
}

void TestTableLocator::cityBase()
{
    QFETCH(bool, pk);
    QFETCH(QByteArray, file);
    QFETCH(bool, valid);
    QFETCH(bool, anchorFound);
    QFETCH(qint64, base);

    const EditionProfile profile = LocateTables(file, pk ? Edition::Pk : Edition::Plain);
    const TableLocation &cities = profile.table(TableId::Cities);
    QCOMPARE(cities.valid, valid);
    QCOMPARE(profile.cityAnchorFound, anchorFound);
    // An invalid table has no meaningful base, so the 0 in those rows is a placeholder and is not
    // compared.
    if (valid) {
        QCOMPARE(cities.base, base);
        QCOMPARE(cities.stride, 9298);
        QCOMPARE(cities.records, 80);
        QCOMPARE(profile.recordPos(TableId::Cities, 1), base + 9298);
    }
}

void TestTableLocator::standbyBase_data()
{
    QTest::addColumn<bool>("pk");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("standbyBase");
    QTest::addColumn<qint64>("countryBase");

    const QByteArray pattern = StandbyPattern().toByteArray();
    // The standby table starts 176 bytes behind the start of the marker and the countries 825541
    // bytes behind that: 1000 + 176 = 1176, and 1176 + 825541 = 826717. Both editions use the same
    // distances; the stride of the countries is what differs.
    QTest::newRow("pattern at 1000") << false << Fixture(kFileSize).put(1000, pattern).bytes << true
                                     << qint64(1176) << qint64(826717);
    QTest::newRow("PK pattern at 1000") << true << Fixture(kFileSize).put(1000, pattern).bytes
                                        << true << qint64(1176) << qint64(826717);
    QTest::newRow("first of two patterns")
        << false << Fixture(kFileSize).put(90000, pattern).put(2000, pattern).bytes << true
        << qint64(2176) << qint64(2176 + 825541);
    // Five FF bytes in a row: the match begun at 3000 fails at its fifth byte, and the search must
    // go back to 3001 instead of carrying on behind the run.
    QTest::newRow("pattern behind an extra FF")
        << false << Fixture(kFileSize).put(3000, QByteArray(1, '\xFF')).put(3001, pattern).bytes
        << true << qint64(3177) << qint64(3177 + 825541);
    QTest::newRow("pattern at offset 0") << false << Fixture(kFileSize).put(0, pattern).bytes
                                         << true << qint64(176) << qint64(176 + 825541);
    // The marker counts as found although both tables then start behind the end of the file, the
    // standby table at 1100164. Whether they fit is a separate question.
    QTest::newRow("pattern at the very end")
        << false << Fixture(kFileSize).put(kFileSize - 12, pattern).bytes << true
        << qint64(kFileSize - 12 + 176) << qint64(kFileSize - 12 + 176 + 825541);
    QTest::newRow("a file that is the pattern alone")
        << false << pattern << true << qint64(176) << qint64(176 + 825541);
    QTest::newRow("pattern cut off by the end")
        << false << Fixture(kFileSize).put(kFileSize - 11, pattern.first(11)).bytes << false
        << qint64(0) << qint64(0);
    QTest::newRow("no pattern") << false << Fixture(kFileSize).bytes << false << qint64(0)
                                << qint64(0);
    // Byte 5 is the second of the four "d", so the bytes before and behind it still agree.
    QTest::newRow("pattern with one byte wrong")
        << true << Fixture(kFileSize).put(1000, QByteArray(pattern).replace(5, 1, "e")).bytes
        << false << qint64(0) << qint64(0);
}

void TestTableLocator::standbyBase()
{
    QFETCH(bool, pk);
    QFETCH(QByteArray, file);
    QFETCH(bool, found);
    QFETCH(qint64, standbyBase);
    QFETCH(qint64, countryBase);

    const EditionProfile profile = LocateTables(file, pk ? Edition::Pk : Edition::Plain);
    // One marker decides both tables: the countries have no search of their own, so the two are
    // valid or invalid together.
    QCOMPARE(profile.standbyPatternFound, found);
    QCOMPARE(profile.isValid(TableId::Standby), found);
    QCOMPARE(profile.isValid(TableId::Countries), found);
    // The fixed tables do not depend on the searches.
    QVERIFY(profile.isValid(TableId::Regions));
    QVERIFY(profile.isValid(TableId::Queens));
    if (found) {
        QCOMPARE(profile.table(TableId::Standby).base, standbyBase);
        QCOMPARE(profile.table(TableId::Standby).stride, 5);
        QCOMPARE(profile.table(TableId::Countries).base, countryBase);
        QCOMPARE(profile.table(TableId::Countries).stride, pk ? 348 : 306);
    }
}

// The marker is the code page 932 form of four U+F8F3, "dddd", four U+F8F3.
void TestTableLocator::standbyPatternBytes()
{
    // Hex text keeps a failure message readable, since the raw bytes are not printable. The second
    // comparison ties the marker to the encoder, so a change in how Cp932 maps U+F8F3 shows up
    // here.
    QCOMPARE(StandbyPattern().toByteArray().toHex(), QByteArray("ffffffff64646464ffffffff"));
    const QString text =
        QString(4, QChar(0xF8F3)) + QStringLiteral("dddd") + QString(4, QChar(0xF8F3));
    QCOMPARE(Cp932::encode(text).toHex(), StandbyPattern().toByteArray().toHex());
}

void TestTableLocator::emptyFile()
{
    const EditionProfile plain = LocateTables(QByteArrayView(), Edition::Plain);
    QVERIFY(!plain.isValid(TableId::Cities));
    QVERIFY(!plain.isValid(TableId::Standby));
    QVERIFY(!ProfileFitsFile(plain, 0));

    const EditionProfile pk = LocateTables(QByteArrayView(), Edition::Pk);
    QVERIFY(pk.isPk());
    // The PK city table is valid even here, through its fallback place. Validity therefore says
    // nothing about the size, and callers need ProfileFitsFile as well.
    QVERIFY(pk.isValid(TableId::Cities));
    QVERIFY(!ProfileFitsFile(pk, 0));
}

void TestTableLocator::fitsFile_data()
{
    // The sizes are the exclusive end of the table that reaches furthest. In the first row that is
    // 31816 + 199 * 28 + 26 = 37414.
    QTest::addColumn<bool>("pk");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("needed"); // smallest size that fits, or -1 for none

    const QByteArray pattern = StandbyPattern().toByteArray();

    // Plain, nothing found: the queen table ends the file's used part.
    QTest::newRow("plain, fixed tables only")
        << false << Fixture(40000).bytes << qint64(31816 + 199 * 28 + 26);
    // Plain with both searches: the country table comes last.
    QTest::newRow("plain, countries last")
        << false << Fixture(kFileSize).put(50000, kLondon).put(1000, pattern).bytes
        << qint64(826717 + 79 * 306 + 305);
    // Plain with the city table last.
    QTest::newRow("plain, cities last") << false << Fixture(kFileSize).put(400000, kLondon).bytes
                                        << qint64(400000 + 79 * 9298 + 287);
    // PK without the marker: the last play-country copy at 915525 is last.
    QTest::newRow("PK, play-country copies last")
        << true << Fixture(kFileSize).bytes << qint64(915526);
    QTest::newRow("PK, countries last") << true << Fixture(kFileSize).put(100000, pattern).bytes
                                        << qint64(100000 + 825717 + 79 * 348 + 305);
    // Paris so early that city 0 would lie before the file's start.
    QTest::newRow("PK, city table before the start")
        << true << Fixture(kFileSize).put(100, kParis).bytes << qint64(-1);
}

void TestTableLocator::fitsFile()
{
    QFETCH(bool, pk);
    QFETCH(QByteArray, file);
    QFETCH(qint64, needed);

    const EditionProfile profile = LocateTables(file, pk ? Edition::Pk : Edition::Plain);
    if (needed < 0) {
        QVERIFY(!ProfileFitsFile(profile, file.size()));
        // The size is made 64 bits wide before the shift, as shifting an int by 40 is undefined.
        QVERIFY(!ProfileFitsFile(profile, qint64(1) << 40));
        return;
    }
    // Accepting the needed size and refusing one byte less pins the limit exactly, where a single
    // check would also pass for a limit that is too loose or too strict.
    QVERIFY(ProfileFitsFile(profile, needed));
    QVERIFY(!ProfileFitsFile(profile, needed - 1));
    QVERIFY(ProfileFitsFile(profile, needed + 1));
    // The play fields alone need 72 bytes.
    QVERIFY(!ProfileFitsFile(profile, 71));

    // Works out the same limit a second time from the profile and the record spans, so a wrong
    // number in a row cannot agree with an equally wrong check by chance. The 72 bytes of the play
    // fields are the lower bound, and invalid tables are skipped because their base means nothing.
    qint64 largestEnd = 72;
    for (int i = 0; i < kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        if (profile.isValid(id)) {
            largestEnd = qMax(largestEnd, tableEnd(profile, id));
        }
    }
    if (pk) {
        // The play-country copies are not part of any table, so the loop above cannot see them.
        // The last one is the byte at 915525, which makes the end 915526.
        largestEnd = qMax<qint64>(largestEnd, 915526);
    }
    QCOMPARE(largestEnd, needed);
}

void TestTableLocator::fixedBases_data()
{
    QTest::addColumn<bool>("pk");
    QTest::addColumn<TableId>("table");
    QTest::addColumn<qint64>("base");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("records");

    // The bases depend on each other: the plain item names end at 1866 + 80 * 26 = 3946, where the
    // troop types start. In the PK edition the troop types have one record more and two bytes more
    // per record, which moves the tables behind them.
    QTest::newRow("plain regions") << false << TableId::Regions << qint64(96) << 20 << 56;
    QTest::newRow("PK regions") << true << TableId::Regions << qint64(106) << 20 << 56;
    QTest::newRow("plain item names") << false << TableId::ItemNames << qint64(1866) << 26 << 80;
    QTest::newRow("PK item names") << true << TableId::ItemNames << qint64(1876) << 26 << 80;
    QTest::newRow("plain troop types") << false << TableId::TroopTypes << qint64(3946) << 16 << 23;
    QTest::newRow("PK troop types") << true << TableId::TroopTypes << qint64(3956) << 18 << 24;
    QTest::newRow("plain generals") << false << TableId::Generals << qint64(4318) << 55 << 500;
    QTest::newRow("PK generals") << true << TableId::Generals << qint64(4392) << 57 << 500;
    QTest::newRow("plain queens") << false << TableId::Queens << qint64(31816) << 28 << 200;
    QTest::newRow("PK queens") << true << TableId::Queens << qint64(32890) << 28 << 200;
}

// The fixed tables lie where the edition puts them, whatever the file holds.
void TestTableLocator::fixedBases()
{
    QFETCH(bool, pk);
    QFETCH(TableId, table);
    QFETCH(qint64, base);
    QFETCH(int, stride);
    QFETCH(int, records);

    // One empty file and one with London planted: the results must be equal, which shows that the
    // fixed tables neither need the bytes nor react to an anchor.
    for (const QByteArray &file : {QByteArray(), Fixture(kFileSize).put(130000, kLondon).bytes}) {
        const EditionProfile profile = LocateTables(file, pk ? Edition::Pk : Edition::Plain);
        const TableLocation &t = profile.table(table);
        QVERIFY(t.valid);
        QCOMPARE(t.base, base);
        QCOMPARE(t.stride, stride);
        QCOMPARE(t.records, records);
    }
}

void TestTableLocator::fixedTables_data()
{
    QTest::addColumn<bool>("pk");
    QTest::newRow("plain") << false;
    QTest::newRow("PK") << true;
}

// Each record's touched bytes stay within its stride, and the fixed tables,
// in file order, do not overlap: the troop types end where general 0's serial
// number begins, and queen 0's serial number follows general 499's last byte.
void TestTableLocator::fixedTables()
{
    QFETCH(bool, pk);
    // Both anchors are planted so that the loop below also gets a located city, standby and
    // country table.
    const EditionProfile profile = LocateTables(
        Fixture(kFileSize).put(1000, StandbyPattern().toByteArray()).put(130000, kLondon).bytes,
        pk ? Edition::Pk : Edition::Plain);
    for (int i = 0; i < kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        const RecordSpan span = Layout::recordSpan(id, profile.edition);
        QVERIFY(span.low < span.high);
        // The touched bytes of neighbouring records can overlap only if a span is wider than the
        // stride. The width is compared, not high alone, because a span may begin before the
        // record's base.
        QVERIFY(span.high - span.low <= profile.table(id).stride);
    }
    QCOMPARE(profile.table(TableId::TroopTypes).records, pk ? 24 : 23);

    const TableId order[] = {TableId::Regions, TableId::ItemNames, TableId::TroopTypes,
                             TableId::Generals, TableId::Queens};
    qint64 previousEnd = Layout::kPlayCountryPos + Layout::kPlayCountrySlots;
    for (const TableId id : order) {
        // Adding low matters for records whose data begins in front of the base. General 0's
        // serial number starts 4 bytes before it, at 4314 in the plain edition, exactly where the
        // troop types end: 3946 + 23 * 16.
        const qint64 start = profile.table(id).base + Layout::recordSpan(id, profile.edition).low;
        QVERIFY(start >= previousEnd);
        previousEnd = tableEnd(profile, id);
    }
    QCOMPARE(tableEnd(profile, TableId::TroopTypes), profile.table(TableId::Generals).base - 4);
    QCOMPARE(tableEnd(profile, TableId::Generals), profile.table(TableId::Queens).base - 2);
}

void TestTableLocator::tablesApart_data()
{
    QTest::addColumn<bool>("pk");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("apart");

    const QByteArray pattern = StandbyPattern().toByteArray();
    // Plain: the queens' last touched byte is 37413, the cities' is
    // city base + 79 * 9298 + 286; the standby table starts 176 bytes behind
    // the marker, the countries 825541 bytes behind the standby table.
    constexpr qint64 queensEnd = 31816 + 199 * 28 + 26;
    constexpr qint64 cityExtent = 79 * 9298 + 287;
    // Builds a plain file with London and the marker at the given offsets; a negative london
    // leaves the name out. The marker is written last, so it stays whole if the two meet.
    const auto plain = [&](qint64 london, qint64 marker) {
        Fixture f(kFileSize);
        if (london >= 0) {
            f.put(london, kLondon);
        }
        return f.put(marker, pattern).bytes;
    };

    // The standby table lands at 40176, behind the queens' end at 37414, and the countries at
    // 865717, behind the cities' end at 860426.
    QTest::newRow("plain, the game's order") << false << plain(125597, 40000) << true;
    QTest::newRow("PK, the game's order")
        << true << Fixture(kFileSize).put(125597, kLondon).put(41000, pattern).bytes << true;
    QTest::newRow("plain sample") << false << Sample::makeSample(Sample::Edition::Plain).bytes
                                  << true;
    QTest::newRow("PK sample") << true << Sample::makeSample(Sample::Edition::Pk).bytes << true;

    // A general or queen named "ロンドン".
    QTest::newRow("London in general 10's name") << false << plain(4318 + 10 * 55, 40000) << false;
    QTest::newRow("PK London in general 10's name")
        << true << Fixture(kFileSize).put(4392 + 10 * 57, kLondon).put(41000, pattern).bytes
        << false;
    QTest::newRow("London in queen 3's name") << false << plain(31816 + 3 * 28, 40000) << false;
    // The city table right behind the queens, and one byte into them.
    QTest::newRow("cities right behind the queens") << false << plain(queensEnd, 40000) << true;
    QTest::newRow("cities one byte into the queens")
        << false << plain(queensEnd - 1, 40000) << false;

    // A copy of the standby marker: the standby table right behind the
    // queens, one byte into them, and among the regions, where it touches no
    // other table but lies before the queens (no city table: no "ロンドン").
    QTest::newRow("standby right behind the queens")
        << false << plain(125597, queensEnd - 176) << true;
    QTest::newRow("standby one byte into the queens")
        << false << plain(125597, queensEnd - 177) << false;
    // With no overlap to find, the order alone must refuse this one: the standby table would start
    // at 1300, long before the queens.
    QTest::newRow("standby among the regions, no cities") << false << plain(-1, 1124) << false;
    QTest::newRow("standby in a general's name") << false << plain(125597, 4318 + 55 * 3) << false;
    // Between two city records the standby table touches no city byte (a
    // city record's touched bytes end at +287); on one it does.
    QTest::newRow("standby between two cities")
        << false << plain(125597, 125597 + 5 * 9298 + 1000 - 176) << true;
    QTest::newRow("standby on a city's bytes")
        << false << plain(125597, 125597 + 5 * 9298 + 50 - 176) << false;

    // The country table right behind the cities, and one byte into the last one.
    const qint64 countriesFirst = queensEnd + 825541;
    // London goes to 862955 - 734829 = 128126, so the touched bytes of city 79 end exactly where
    // country 0 starts. Touching ends are allowed, a shared byte is not.
    QTest::newRow("countries right behind the cities")
        << false << plain(countriesFirst - cityExtent, queensEnd - 176) << true;
    QTest::newRow("countries one byte into the cities")
        << false << plain(countriesFirst - cityExtent + 1, queensEnd - 176) << false;

    // PK: a country record over the first play-country copy at 897318.
    const qint64 countryBase = 897318 - 70 * 348 - 100;
    QTest::newRow("PK countries over a play-country copy")
        << true << Fixture(kFileSize).put(125597, kLondon).put(countryBase - 825717, pattern).bytes
        << false;
}

// Tables found by their names and markers are refused when they lie on top of
// other tables or out of the order of the game's file.
void TestTableLocator::tablesApart()
{
    QFETCH(bool, pk);
    QFETCH(QByteArray, file);
    QFETCH(bool, apart);
    const EditionProfile profile = LocateTables(file, pk ? Edition::Pk : Edition::Plain);
    // This holds for every row, even the one without a city table, so the expected value rests on
    // TablesApart alone.
    QVERIFY(TablesFound(profile));
    QCOMPARE(TablesApart(profile), apart);
}

// No application object is created, which is enough here because the tests work on bytes in memory
// and need no event loop. The .moc file has to be included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestTableLocator)
#include "tst_tablelocator.moc"
