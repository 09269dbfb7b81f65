// Checks of the synthetic user files themselves: other tests hold the
// program against them, so the builder must put what it says where it says.

#include "support/core/SampleUserFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace vz4;

using Sample::Edition;

// Lets the edition travel through test columns; the macro has to stand at global scope, outside
// the unnamed namespace below.
Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// Reads a field independently of the program's decoder: takes at most width bytes, ends them at
// the first 0 byte and converts the rest. A name that fills the whole width has no 0 byte and is
// used as it is.
QString decodeField(const QByteArray &bytes, qint64 pos, int width)
{
    QByteArray field = bytes.mid(pos, width);
    const qsizetype end = field.indexOf('\0');
    if (end >= 0) {
        field.truncate(end);
    }
    // Bytes that do not convert give a text no sample name has, so the comparison fails visibly
    // instead of passing as an empty name.
    return Sample::fromSjis(field).value_or(QStringLiteral("<invalid>"));
}

// Twelve bytes, the length that the overlap and removal tests also use for this pattern.
QByteArray standbyPattern()
{
    return QByteArray::fromHex("FFFFFFFF64646464FFFFFFFF");
}

// A labelled half-open byte range, so two ranges that merely touch do not overlap.
struct Extent
{
    const char *what;
    qint64 begin;
    qint64 end; // one past the last byte
};

} // namespace

class TestSampleFile : public QObject
{
    Q_OBJECT

private slots:
    // Shared rows for the tests below. Qt Test looks for a data function named after each test, so
    // each of those forwards to this one, and the _data ending keeps this slot from being run as a
    // test.
    void editions_data();
    void sameSeedSameBytes_data() { editions_data(); }
    void sameSeedSameBytes();
    void seedChangesFillerOnly_data() { editions_data(); }
    void seedChangesFillerOnly();
    void markersFirstWhereIntended_data();
    void markersFirstWhereIntended();
    void namesMatchBytes_data() { editions_data(); }
    void namesMatchBytes();
    void tablesDoNotOverlap_data() { editions_data(); }
    void tablesDoNotOverlap();
    void plantedEdgeRecords_data() { editions_data(); }
    void plantedEdgeRecords();
    void playCountryCopies();
    void removeStandbyPattern();
    void removeCityName();
    void rawHelpers();
    void writeTo();
};

void TestSampleFile::editions_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("plain") << Edition::Plain;
    QTest::newRow("pk") << Edition::Pk;
}

void TestSampleFile::sameSeedSameBytes()
{
    QFETCH(Edition, edition);
    const Sample::SampleFile a = Sample::makeSample(edition, 42);
    const Sample::SampleFile b = Sample::makeSample(edition, 42);
    QCOMPARE(a.bytes.size(), 960000);
    QVERIFY(a.bytes == b.bytes);
}

void TestSampleFile::seedChangesFillerOnly()
{
    QFETCH(Edition, edition);
    const Sample::SampleFile a = Sample::makeSample(edition, 1);
    const Sample::SampleFile b = Sample::makeSample(edition, 2);
    const Sample::Layout &l = a.layout;

    qint64 differing = 0;
    for (qint64 i = 0; i < a.bytes.size(); ++i) {
        differing += a.bytes[i] != b.bytes[i];
    }
    // Nearly every filler byte differs; the content does not.
    QVERIFY2(differing > a.bytes.size() / 2, qPrintable(QString::number(differing)));
    QCOMPARE(a.generalNames, b.generalNames);
    QCOMPARE(a.cityNames, b.cityNames);

    // A field the builder plants is the same for both seeds ...
    const qint64 general5 = l.generalBase + 5 * l.generalStride;
    // A general's record begins 4 bytes before generalBase, which points at the name, so these are
    // the first bytes of record 5.
    QCOMPARE(a.bytes.mid(general5 - 4, 4), b.bytes.mid(general5 - 4, 4));
    QCOMPARE(a.bytes.mid(general5 + 31, 16), b.bytes.mid(general5 + 31, 16));
    // ... while the bytes behind a name's terminator and the unused city bytes
    // come from the filler.
    const qint64 city0 = l.cityBase;
    QVERIFY(a.bytes.mid(city0 + 31, 64) != b.bytes.mid(city0 + 31, 64));
    // A city's fields end at +286, so the 512 bytes from +287 hold filler alone.
    QVERIFY(a.bytes.mid(city0 + 287, 512) != b.bytes.mid(city0 + 287, 512));
}

void TestSampleFile::markersFirstWhereIntended_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<quint32>("seed");
    // The seeds include both ends of the quint32 range. Filler could form a marker by accident,
    // and that would depend on the seed.
    for (quint32 seed : {0u, 1u, 2u, 3u, 977u, 0xFFFFFFFFu}) {
        QTest::addRow("plain seed %u", seed) << Edition::Plain << seed;
        QTest::addRow("pk seed %u", seed) << Edition::Pk << seed;
    }
}

void TestSampleFile::markersFirstWhereIntended()
{
    QFETCH(Edition, edition);
    QFETCH(quint32, seed);
    const Sample::SampleFile s = Sample::makeSample(edition, seed);
    const Sample::Layout &l = s.layout;
    // indexOf returns the first match, so this fails if filler or another table holds the same
    // bytes earlier in the file.
    QCOMPARE(s.bytes.indexOf(QByteArray::fromHex("838D839383688393")), l.cityBase);
    QCOMPARE(s.bytes.indexOf(QByteArray::fromHex("8370838A")), l.cityBase + 9298);
    // 18596 is 2 * 9298: the second and third markers follow the first at equal distances.
    QCOMPARE(s.bytes.indexOf(QByteArray::fromHex("8350838B8393")), l.cityBase + 18596);
    QCOMPARE(s.bytes.indexOf(standbyPattern()), l.standbyPatternPos);
    // Measured from the pattern's first byte, not its end. The country table depends on the same
    // anchor, at 176 + 825541 = 825717 bytes past it.
    QCOMPARE(l.standbyBase, l.standbyPatternPos + 176);
    QCOMPARE(l.countryBase, l.standbyBase + 825541);
}

void TestSampleFile::namesMatchBytes()
{
    QFETCH(Edition, edition);
    const Sample::SampleFile s = Sample::makeSample(edition, 9);
    const Sample::Layout &l = s.layout;
    const bool pk = edition == Edition::Pk;

    // The sizes are checked before the loops because a failed QCOMPARE leaves the test, so no loop
    // can index past a short list.
    QCOMPARE(s.regionNames.size(), 56);
    QCOMPARE(s.itemNames.size(), 80);
    QCOMPARE(s.troopTypeNames.size(), pk ? 24 : 23);
    QCOMPARE(l.troopCount, pk ? 24 : 23);
    QCOMPARE(s.countryNames.size(), 80);
    QCOMPARE(s.cityNames.size(), 80);
    QCOMPARE(s.generalNames.size(), 500);
    QCOMPARE(s.queenNames.size(), 200);

    for (int i = 0; i < 56; ++i) {
        QCOMPARE(decodeField(s.bytes, l.regionBase + i * l.regionStride, 16), s.regionNames[i]);
    }
    for (int i = 0; i < 80; ++i) {
        // Each table has its own field width. It limits how far the name is read, so a missing
        // terminator cannot draw in the next field.
        QCOMPARE(decodeField(s.bytes, l.itemBase + i * l.itemStride, 22), s.itemNames[i]);
        QCOMPARE(decodeField(s.bytes, l.countryBase + i * l.countryStride, 19), s.countryNames[i]);
        QCOMPARE(decodeField(s.bytes, l.cityBase + i * l.cityStride, 20), s.cityNames[i]);
    }
    for (int t = 0; t < l.troopCount; ++t) {
        // The name ends before the category byte.
        QCOMPARE(decodeField(s.bytes, l.troopBase + t * l.troopStride, l.troopFieldsOffset),
                 s.troopTypeNames[t]);
    }
    for (int g = 0; g < 500; ++g) {
        // The width of 16 leaves out the terminator of a full name, which sits at +16.
        QCOMPARE(decodeField(s.bytes, l.generalBase + g * l.generalStride, 16), s.generalNames[g]);
    }
    for (int q = 0; q < 200; ++q) {
        QCOMPARE(decodeField(s.bytes, l.queenBase + q * l.queenStride, 16), s.queenNames[q]);
    }

    QCOMPARE(s.regionNames.first(), QStringLiteral("日本"));
    QCOMPARE(s.regionNames.last(), QStringLiteral("シェラン島"));
    QCOMPARE(s.itemNames[9], QStringLiteral("ｱﾙﾌｧﾙﾌｧ"));
    QCOMPARE(s.troopTypeNames[22], QStringLiteral("攻城塔"));
    if (pk) {
        QCOMPARE(s.troopTypeNames[23], QStringLiteral("ガーター騎士"));
    }

    // Unique names within a table, empty names aside.
    const QList<const QStringList *> tables = {&s.regionNames, &s.countryNames, &s.cityNames,
                                               &s.generalNames, &s.queenNames};
    for (const QStringList *names : tables) {
        QStringList named = *names;
        // Unnamed slots all hold the same empty text and would otherwise count as duplicates.
        named.removeAll(QString());
        QStringList unique = named;
        unique.removeDuplicates();
        QCOMPARE(unique.size(), named.size());
    }
}

void TestSampleFile::tablesDoNotOverlap()
{
    QFETCH(Edition, edition);
    // The positions come from the edition alone, so no sample has to be built.
    const Sample::Layout l = Sample::Layout::of(edition);
    const bool pk = edition == Edition::Pk;

    // The bases of generals and queens point at the names, and their records start 4 and 2 bytes
    // earlier. Those bytes must be part of the ranges, or an overlap there would go unseen.
    QList<Extent> extents = {
        {"play date and countries", 58, 72},
        {"regions", l.regionBase, l.regionBase + 56 * l.regionStride},
        {"item names", l.itemBase, l.itemBase + 80 * l.itemStride},
        {"troop types", l.troopBase, l.troopBase + l.troopCount * l.troopStride},
        {"generals", l.generalBase - 4, l.generalBase - 4 + 500 * l.generalStride},
        {"queens", l.queenBase - 2, l.queenBase - 2 + 200 * l.queenStride},
        {"standby pattern", l.standbyPatternPos, l.standbyPatternPos + 12},
        {"standby", l.standbyBase, l.standbyBase + 100 * 5},
        {"countries", l.countryBase, l.countryBase + 80 * l.countryStride},
    };
    // A city record's fields end at +286; the rest of its stride is not used.
    for (int c = 0; c < 80; ++c) {
        const qint64 p = l.cityBase + c * l.cityStride;
        // Cities are added one by one because their strides hold large unused gaps; a single range
        // over the table would claim those too.
        extents.append({"city", p, p + 287});
    }
    if (pk) {
        for (int j = 0; j < 8; ++j) {
            // Eight single bytes, 2601 apart, the last at 897318 + 7 * 2601 = 915525.
            extents.append({"play-country copy", 897318 + 2601 * j, 897318 + 2601 * j + 1});
        }
        QVERIFY(l.countryBase + 80 * l.countryStride <= 897318);
    }
    // Once sorted by start, comparing neighbours is enough: if each range ends before the next
    // begins, no two can overlap.
    std::sort(extents.begin(), extents.end(),
              [](const Extent &a, const Extent &b) { return a.begin < b.begin; });
    for (qsizetype i = 0; i + 1 < extents.size(); ++i) {
        QVERIFY2(
            extents[i].end <= extents[i + 1].begin,
            qPrintable(QStringLiteral("%1 overlaps %2").arg(extents[i].what, extents[i + 1].what)));
    }
    // Valid after the loop above: with no overlaps, the last range in the order also has the
    // greatest end.
    QVERIFY(extents.last().end <= l.fileSize);
    // The plain troop table is followed directly by the generals, those by the queens.
    QCOMPARE(l.troopBase + l.troopCount * l.troopStride, l.generalBase - 4);
    QCOMPARE(l.generalBase - 4 + 500 * l.generalStride, l.queenBase - 2);
}

void TestSampleFile::plantedEdgeRecords()
{
    QFETCH(Edition, edition);
    const Sample::SampleFile s = Sample::makeSample(edition, 3);
    const Sample::Layout &l = s.layout;
    const QByteArray &b = s.bytes;
    // These give the position of a record's name, from which the fields before and after it are
    // reached by negative and positive offsets.
    auto general = [&](int g) { return l.generalBase + g * l.generalStride; };
    auto queen = [&](int q) { return l.queenBase + q * l.queenStride; };
    auto city = [&](int c) { return l.cityBase + c * l.cityStride; };

    // Generals 0..299 named, 300 the first unnamed.
    for (int g = 0; g < 300; ++g) {
        QVERIFY(!s.generalNames[g].isEmpty());
    }
    QVERIFY(s.generalNames[300].isEmpty());
    QCOMPARE(Sample::u8(b, general(300)), quint8(0));
    // A named general after the gap at 300, so reading cannot stop at the first empty name.
    QVERIFY(!s.generalNames[499].isEmpty());
    QCOMPARE(Sample::s16(b, general(299) - 4), qint16(1299));
    // A name of eight two-byte characters, its terminator at +16.
    QCOMPARE(Sample::sjis(s.generalNames[7]).size(), 16);
    QCOMPARE(Sample::u8(b, general(7) + 16), quint8(0));
    // Some birth years carry a hidden band of 2048.
    int banded = 0;
    for (int g = 0; g < 300; ++g) {
        banded += Sample::s16(b, general(g) + 32) > 2048;
    }
    // Both kinds must be well represented among the 300 named generals, or tests of the band could
    // pass without meeting one.
    QVERIFY(banded > 50 && banded < 250);

    // Queens 0..58 named, 59 the first unnamed; queen 58 has serial 255.
    QVERIFY(!s.queenNames[58].isEmpty());
    QVERIFY(s.queenNames[59].isEmpty());
    QCOMPARE(Sample::u8(b, queen(58) - 2), quint8(255));
    QCOMPARE(Sample::u8(b, queen(59)), quint8(0));

    // Cities: 13 unnamed; 25 has a twenty-byte name; city 3 holds 50000 money.
    QVERIFY(s.cityNames[13].isEmpty());
    QCOMPARE(Sample::u8(b, city(13)), quint8(0));
    QCOMPARE(Sample::sjis(s.cityNames[25]).size(), 20);
    QCOMPARE(Sample::u8(b, city(25) + 20), quint8(0));
    // The low byte comes first: 0x50 at +25 and 0xC3 at +26 make 0xC350, which is 50000.
    QCOMPARE(Sample::u8(b, city(3) + 25), quint8(0x50));
    QCOMPARE(Sample::u8(b, city(3) + 26), quint8(0xC3));

    // Countries: 17 unnamed, 9 has an eighteen-byte name ending just before the king.
    QVERIFY(s.countryNames[17].isEmpty());
    const qint64 country9 = l.countryBase + 9 * l.countryStride;
    QCOMPARE(Sample::sjis(s.countryNames[9]).size(), 18);
    // The terminator at +18 touches the king at +19, so a write one byte too long would damage the
    // king.
    QCOMPARE(Sample::u8(b, country9 + 18), quint8(0));
    QCOMPARE(Sample::s16(b, country9 + 19), qint16(63));

    // Standby entries with numbers outside the general table.
    QCOMPARE(Sample::s16(b, l.standbyBase + 92 * 5), qint16(-1));
    // Entries are 5 bytes long. 600 lies past the last general, 499, and -1 before the first.
    QCOMPARE(Sample::s16(b, l.standbyBase + 93 * 5), qint16(600));

    // Play date.
    QCOMPARE(Sample::s16(b, 58), qint16(1203));
    QCOMPARE(Sample::u8(b, 60), quint8(2));
}

void TestSampleFile::playCountryCopies()
{
    const Sample::SampleFile pk = Sample::makeSample(Edition::Pk, 5);
    const Sample::SampleFile plain = Sample::makeSample(Edition::Plain, 5);
    int none = 0;
    int matchingInPlain = 0;
    for (int j = 0; j < 8; ++j) {
        const quint8 slot = Sample::u8(pk.bytes, 64 + j);
        // 80 means no country and has to be tested first, since the name list ends at index 79.
        QVERIFY(slot == 80 || !pk.countryNames[slot].isEmpty());
        QCOMPARE(Sample::u8(pk.bytes, 897318 + 2601 * j), slot);
        none += slot == 80;
        // Filler can equal a slot by chance, so the plain file is merely required not to match in
        // all eight places.
        matchingInPlain +=
            Sample::u8(plain.bytes, 897318 + 2601 * j) == Sample::u8(plain.bytes, 64 + j);
    }
    // Both chosen and empty slots must occur, so that each case is covered.
    QVERIFY(none > 0 && none < 8);
    // The plain edition has no copies: those bytes are filler.
    QVERIFY(matchingInPlain < 8);
}

void TestSampleFile::removeStandbyPattern()
{
    Sample::SampleFile s = Sample::makeSample(Edition::Pk, 1);
    const QByteArray before = s.bytes;
    Sample::removeStandbyPattern(s);
    QCOMPARE(s.bytes.indexOf(standbyPattern()), -1);
    // The pattern is overwritten in place rather than cut out, so the positions in the layout
    // remain valid.
    QCOMPARE(s.bytes.size(), before.size());
    // Nothing else changed.
    for (qint64 i = 0; i < before.size(); ++i) {
        if (i < s.layout.standbyPatternPos || i >= s.layout.standbyPatternPos + 12) {
            QCOMPARE(s.bytes[i], before[i]);
        }
    }
}

void TestSampleFile::removeCityName()
{
    Sample::SampleFile s = Sample::makeSample(Edition::Plain, 1);
    const QByteArray before = s.bytes;
    Sample::removeCityName(s, 0);
    const qint64 p = s.layout.cityBase;
    // One 0 byte at the start is enough to empty the name. The remaining bytes of the old text
    // stay, as the comparison from p + 1 shows.
    QCOMPARE(Sample::u8(s.bytes, p), quint8(0));
    // The list of expected names has to change together with the bytes, or later comparisons
    // against it would fail.
    QVERIFY(s.cityNames[0].isEmpty());
    QCOMPARE(s.bytes.mid(p + 1), before.mid(p + 1));
    QCOMPARE(s.bytes.left(p), before.left(p));
    // With the first city's name damaged, the anchor text occurs nowhere.
    QCOMPARE(s.bytes.indexOf(QByteArray::fromHex("838D839383688393")), -1);
}

void TestSampleFile::rawHelpers()
{
    QByteArray bytes(8, '\0');
    // An odd position, so the helpers cannot depend on alignment. -2 is 0xFFFE and is stored low
    // byte first as FE FF.
    Sample::putS16(bytes, 1, -2);
    QCOMPARE(bytes.mid(1, 2), QByteArray::fromHex("FEFF"));
    QCOMPARE(Sample::s16(bytes, 1), qint16(-2));
    QCOMPARE(Sample::u16(bytes, 1), quint16(0xFFFE));
    Sample::putU8(bytes, 5, 0x50);
    Sample::putU8(bytes, 6, 0xC3);
    QCOMPARE(Sample::u16(bytes, 5), quint16(50000));

    QCOMPARE(Sample::sjis(QStringLiteral("ロンドン")), QByteArray::fromHex("838D839383688393"));
    // Half-width kana take one byte each, and the last character's second byte is 0x5C, the code
    // of an ASCII backslash, which must not be treated as one.
    QCOMPARE(Sample::sjis(QStringLiteral("ｱﾙ表")), QByteArray::fromHex("B1D9955C"));

    QByteArray field = QByteArray::fromHex("838D83938368839377");
    Sample::putName(field, 0, QStringLiteral("ABC"));
    // Bytes 0 to 3 become the name and its terminator, and the old bytes from 4 on are left alone.
    QCOMPARE(field, QByteArray::fromHex("414243008368839377"));
}

void TestSampleFile::writeTo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Sample::SampleFile s = Sample::makeSample(Edition::Pk, 11);
    const QString path = dir.filePath(QStringLiteral("User1.vzp"));
    QVERIFY(s.writeTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == s.bytes);
    // The parent folder does not exist. writeTo reports the failure through its result and does
    // not create the folder.
    QVERIFY(!s.writeTo(dir.filePath(QStringLiteral("missing/User1.vzp"))));
}

// Provides a core application without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestSampleFile)
#include "tst_samplefile.moc"
