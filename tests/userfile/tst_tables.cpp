// Byte-level reading and storing of each table of a user file, on small
// hand-made file images. Every test compares the whole image after a store
// with the image it expects, so a write to any byte it does not expect fails.

#include "userfile/ByteFields.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioIo.h"
#include "userfile/ScenarioModel.h"
#include "userfile/TableLayout.h"
#include "userfile/TableLocator.h"
#include "userfile/tables/RecordName.h"

#include "support/core/SampleUserFile.h"

#include <QTest>

#include <algorithm>

using namespace vz4;

namespace {

// A file image whose bytes are never 0, so a stray write or a missing
// terminator shows.
QByteArray patterned(qint64 size)
{
    // The bytes may start uninitialized because the loop sets each of them. The values run from
    // 0x11 in steps of 7 up to 0xEA and repeat after 32 bytes: byte 31 is 17 + 217 = 234, byte 32
    // is 0x11 again. Neither 0x00 nor 0xFF occurs.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = char(0x11 + (i * 7) % 0xE0);
    }
    return bytes;
}

// Builds a profile in which just the given table has a place; the last value of the location marks
// it valid. The other tables keep what a default profile holds. The base is the position of record
// 0's name field, which for generals and queens is not the first byte the record uses.
EditionProfile onlyTable(Edition edition, TableId id, qint64 base, int stride, int records)
{
    EditionProfile profile;
    profile.edition = edition;
    profile.table(id) = TableLocation{base, stride, records, true};
    return profile;
}

// Offset of the first byte where the two images differ, -1 when they are equal.
qint64 firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Images of unequal size never count as equal: the shorter size is returned without comparing
    // bytes, and a size cannot be the -1 that stands for equality.
    if (a.size() != b.size()) {
        return qMin(a.size(), b.size());
    }
    for (qint64 i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return -1;
}

// Two digits make one byte, in file order, so a 16-bit number is written low byte first. A 00 in
// the text is kept as a byte, since the result carries its own length.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Overwrites bytes in place and adds no terminator, unlike Sample::putName. Tests use it where a
// name must run up to the next field or where the 0 byte is part of what they spell out.
void putBytes(QByteArray &bytes, qint64 pos, const QByteArray &data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        Sample::putU8(bytes, pos + i, quint8(data[i]));
    }
}

const QString kLondon = QStringLiteral("ロンドン");
// Four characters of two bytes each. When a shorter name such as ABC and its 0 byte cover the
// first four, 83688393 is what remains behind it.
const QByteArray kLondonBytes = QByteArray::fromHex("838D839383688393");

} // namespace

// Most tests follow one path: build an image, read it into model records through a FieldReader,
// change the records, make the same change by hand in a copy of the image, store through a
// FieldWriter and compare. The copy has to be taken before the store, because the writer changes
// the bytes it was given. The offsets are written out here as numbers, so a wrong offset in the
// table code cannot hide by being used on both sides.
class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void regionFullNameIsFollowedByCultureSphere();
    void regionRenameLeavesOldBytesBehindTerminator();
    void itemNamesReadTheirWholeField();

    // The _data slots supply rows to the test of the same name, mostly one per edition, since
    // stride, field offsets and record counts can differ between plain and PK.
    void troopTypeFieldOffsets_data();
    void troopTypeFieldOffsets();
    void plainTroopTypeNameWithoutTerminatorStaysInItsRecord();

    void cityMoneyBytesAndUntouchedNeighbours();
    void cityNameAbcOverLondon();
    void unnamedCityIsNeitherReadNorWritten();

    void countryNineDoubleByteNameEndsBeforeKing();
    void countryNameReachingKingRoundTrips();
    void everyCountryIsWritten_data();
    void everyCountryIsWritten();

    void generalStoreWritesExactlyTheRecord_data();
    void generalStoreWritesExactlyTheRecord();
    void generalPlaceholderIsMadeFromPrevious_data();
    void generalPlaceholderIsMadeFromPrevious();
    void generalPlaceholderAfterUnnamedGeneralZero();
    void unnamedAndPlaceholderGeneralsAreNotWritten();
    void namedPlaceholderIsWrittenInFull();

    void standbyNeverWritesGeneralNumber();

    void queenPlaceholderIsMadeFromPrevious_data();
    void queenPlaceholderIsMadeFromPrevious();
    void queenStoreSkipsUnnamedAndPlaceholder();

    void playDateBytes();
    void playCountryCopies_data();
    void playCountryCopies();

    void invalidTablesAreNeitherReadNorWritten();
    void readOutsideTheBytesFails();
    void recordSpansAreWhatTheTablesTouch_data();
    void recordSpansAreWhatTheTablesTouch();
    void describedNameRoomIsTheStoresRoom_data();
    void describedNameRoomIsTheStoresRoom();
    void playCountryCopiesWinOverCountries();
};

// --- regions ---------------------------------------------------------------

namespace {
// A base other than 0 makes a store that forgets to add it visible.
constexpr qint64 kRegionBase = 10;
constexpr int kRegionStride = 20;

QByteArray regionImage()
{
    // 10 + 56 * 20 + 10 = 1140 bytes: ten patterned bytes lie before the table and ten behind it,
    // so a store that strays past either end changes the image.
    QByteArray bytes = patterned(kRegionBase + 56 * kRegionStride + 10);
    for (int i = 0; i < 56; ++i) {
        const qint64 p = kRegionBase + i * kRegionStride;
        Sample::putName(bytes, p, QStringLiteral("R%1").arg(i));
        // Neighbouring regions get different culture values, so reading from the wrong record is
        // noticed; region 55 gets 7.
        Sample::putU8(bytes, p + 16, quint8(i % 8));
    }
    return bytes;
}
} // namespace

void TestTables::regionFullNameIsFollowedByCultureSphere()
{
    QByteArray bytes = regionImage();
    // Eight two-byte characters fill all 16 bytes; the culture byte follows at once.
    const QString full = QStringLiteral("スカンジナビア海");
    // The test depends on the name filling its field exactly, so the encoded length is checked
    // before it is used.
    QCOMPARE(Sample::sjis(full).size(), 16);
    // The text goes in without a terminator. The reader has to stop because the field is full, not
    // because it meets a 0 byte.
    putBytes(bytes, kRegionBase, Sample::sjis(full));
    Sample::putU8(bytes, kRegionBase + 16, 6);
    const QByteArray original = bytes;

    const EditionProfile profile =
        onlyTable(Edition::Plain, TableId::Regions, kRegionBase, kRegionStride, 56);
    RegionArray regions;
    const FieldReader reader(bytes);
    ReadRegions(reader, profile, regions);
    QVERIFY(reader.ok());
    QCOMPARE(regions[0].name, full);
    QCOMPARE(regions[0].cultureSphere, quint8(6));
    QCOMPARE(regions[55].name, QStringLiteral("R55"));
    // The number comes from the record's index; regionImage puts no such number into the bytes.
    QCOMPARE(regions[55].regionNo, quint8(55));
    QCOMPARE(regions[55].cultureSphere, quint8(55 % 8));

    FieldWriter writer(bytes);
    // A terminator behind 16 bytes of text would fall on +16, where the culture byte lives.
    // Storing the unchanged records must therefore leave 6 there, which a terminator written after
    // the culture byte would destroy.
    StoreRegions(writer, profile, regions);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, original), -1);
}

void TestTables::regionRenameLeavesOldBytesBehindTerminator()
{
    QByteArray bytes = regionImage();
    Sample::putName(bytes, kRegionBase, kLondon);
    const EditionProfile profile =
        onlyTable(Edition::Plain, TableId::Regions, kRegionBase, kRegionStride, 56);
    RegionArray regions;
    ReadRegions(FieldReader(bytes), profile, regions);
    QCOMPARE(regions[0].name, kLondon);

    QByteArray expected = bytes;
    regions[0].name = QStringLiteral("ABC");
    regions[1].cultureSphere = 9;
    // A region with an empty name is still stored: its first name byte becomes 0, at 10 + 2 * 20 =
    // 50. Cities behave differently, as unnamedCityIsNeitherReadNorWritten shows.
    regions[2].name.clear();
    // ABC takes three bytes and its terminator the fourth. The store must not clear the rest of
    // the field, so the expected image changes in these four bytes alone.
    putBytes(expected, kRegionBase, hex("41424300"));
    Sample::putU8(expected, kRegionBase + kRegionStride + 16, 9);
    Sample::putU8(expected, kRegionBase + 2 * kRegionStride, 0);

    FieldWriter writer(bytes);
    StoreRegions(writer, profile, regions);
    QCOMPARE(firstDifference(bytes, expected), -1);
    // What lay behind the old name's fourth byte is still there.
    QCOMPARE(bytes.mid(kRegionBase + 4, 4), hex("83688393"));

    RegionArray again;
    ReadRegions(FieldReader(bytes), profile, again);
    QCOMPARE(again[0].name, QStringLiteral("ABC"));
    QCOMPARE(again[2].name, QString());
}

void TestTables::itemNamesReadTheirWholeField()
{
    constexpr qint64 base = 6;
    // The image ends with the last record's byte 25. Each record is 26 bytes, of which the name
    // takes the first 22.
    QByteArray bytes = patterned(base + 80 * 26);
    for (int i = 0; i < 80; ++i) {
        Sample::putName(bytes, base + i * 26, QStringLiteral("item%1").arg(i));
    }
    // 22 single-byte characters and no 0 byte: the name ends with its field.
    putBytes(bytes, base + 5 * 26, QByteArray("ABCDEFGHIJKLMNOPQRSTUV"));
    const EditionProfile profile = onlyTable(Edition::Pk, TableId::ItemNames, base, 26, 80);
    ItemNameTable items;
    const FieldReader reader(bytes);
    ReadItemNames(reader, profile, items);
    QVERIFY(reader.ok());
    QCOMPARE(items[0], QStringLiteral("item0"));
    // The four bytes behind the name field hold the pattern and no 0, so a read that went past
    // byte 22 would return a longer text.
    QCOMPARE(items[5], QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"));
    QCOMPARE(items[79], QStringLiteral("item79"));
}

// --- troop types -----------------------------------------------------------

void TestTables::troopTypeFieldOffsets_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("fieldsAt");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("longestName");
    // The offsets show how long a name may be. Five characters are 10 bytes plus a terminator, 11
    // in all, which is where the plain fields begin; six characters make 12 + 1 = 13 for PK. In
    // both editions the five number bytes end with the record: 11 + 5 = 16 and 13 + 5 = 18.
    QTest::newRow("plain") << Edition::Plain << 16 << 11 << 23 << QStringLiteral("火炎放射器");
    QTest::newRow("pk") << Edition::Pk << 18 << 13 << 24 << QStringLiteral("ガーター騎士");
}

void TestTables::troopTypeFieldOffsets()
{
    QFETCH(Edition, edition);
    QFETCH(int, stride);
    QFETCH(int, fieldsAt);
    QFETCH(int, count);
    QFETCH(QString, longestName);

    constexpr qint64 base = 8;
    // The plain table ends at 8 + 23 * 16 = 376 and the PK table at 8 + 24 * 18 = 440. The 40
    // patterned bytes behind it catch a store that writes one slot too many.
    const qint64 tableEnd = base + qint64(count) * stride;
    QByteArray bytes = patterned(tableEnd + 40);
    for (int i = 0; i < count; ++i) {
        const qint64 p = base + i * stride;
        Sample::putName(bytes, p, QStringLiteral("T%1").arg(i));
        for (int k = 0; k < 5; ++k) {
            // The values identify both slot and field. The highest is 10 * 23 + 4 + 1 = 235, so
            // none wraps in a byte.
            Sample::putU8(bytes, p + fieldsAt + k, quint8(10 * i + k + 1));
        }
    }
    const EditionProfile profile = onlyTable(edition, TableId::TroopTypes, base, stride, count);

    TroopTypeArray types;
    types[23].category = 0xAB; // stays when the edition has only 23
    const FieldReader reader(bytes);
    ReadTroopTypes(reader, profile, types);
    QVERIFY(reader.ok());
    for (int i = 0; i < count; ++i) {
        QCOMPARE(types[i].name, QStringLiteral("T%1").arg(i));
        QCOMPARE(types[i].category, quint8(10 * i + 1));
        QCOMPARE(types[i].attack, quint8(10 * i + 2));
        QCOMPARE(types[i].formationCost, quint8(10 * i + 3));
        QCOMPARE(types[i].movement, quint8(10 * i + 4));
        QCOMPARE(types[i].attackCount, quint8(10 * i + 5));
    }
    // The model has 24 slots in either edition, and reading a plain file must leave the last one
    // as it was.
    if (count == 23) {
        QCOMPARE(types[23].category, quint8(0xAB));
    }

    // Change every field of every slot, the unused 24th included.
    QByteArray expected = bytes;
    for (int i = 0; i < 24; ++i) {
        TroopTypeRecord &t = types[i];
        t.name = i == 0 ? longestName : QStringLiteral("U%1").arg(i);
        t.category = quint8(200 + i);
        t.attack = quint8(150 + i);
        t.formationCost = quint8(100 + i);
        t.movement = quint8(50 + i);
        t.attackCount = quint8(2 + i);
        // For the plain edition slot 23 is changed in the model but not in the expected image, so
        // storing it would show as a difference right behind the table.
        if (i < count) {
            const qint64 p = base + i * stride;
            Sample::putName(expected, p, t.name);
            // The order of this list is the order of the bytes in the file, starting at fieldsAt.
            const quint8 values[] = {t.category, t.attack, t.formationCost, t.movement,
                                     t.attackCount};
            for (int k = 0; k < 5; ++k) {
                Sample::putU8(expected, p + fieldsAt + k, values[k]);
            }
        }
    }
    FieldWriter writer(bytes);
    StoreTroopTypes(writer, profile, types);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, expected), -1);
    // The longest name a rename allows ends right before the category byte.
    QCOMPARE(Sample::u8(bytes, base + fieldsAt - 1), quint8(0));
}

void TestTables::plainTroopTypeNameWithoutTerminatorStaysInItsRecord()
{
    // A plain troop type whose 16 bytes hold no 0 byte: eleven letters, then
    // category to attack count. Behind troop type 22 lies the first general's
    // serial number, which a terminator at +16 would destroy.
    constexpr qint64 base = 4;
    constexpr int stride = 16;
    // Eight patterned bytes follow the table, so a terminator written at the end of type 22 would
    // be caught.
    QByteArray bytes = patterned(base + 23 * stride + 8);
    for (int i = 0; i < 23; ++i) {
        const qint64 p = base + i * stride;
        putBytes(bytes, p, QByteArray("ABCDEFGHIJK"));
        putBytes(bytes, p + 11, hex("0102030405"));
    }
    const QByteArray original = bytes;
    const EditionProfile profile = onlyTable(Edition::Plain, TableId::TroopTypes, base, stride, 23);

    TroopTypeArray types;
    ReadTroopTypes(FieldReader(bytes), profile, types);
    // With no 0 byte to stop it, the name takes in the five number bytes as characters, 11 + 5 =
    // 16, and ends where the record ends. The numbers are still read from their own offsets, as
    // the category shows.
    QCOMPARE(types[22].name.size(), 16);
    QCOMPARE(types[22].category, quint8(1));

    FieldWriter writer(bytes);
    // The store has to put back 16 name bytes and then the numbers, with no room for a terminator.
    // Limiting the name to the record's stride is what keeps the following bytes intact.
    StoreTroopTypes(writer, profile, types);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, original), -1);
}

// --- cities ----------------------------------------------------------------

namespace {
constexpr int kCityStride = 9298;

QByteArray cityImage()
{
    // The image is 80 * 9298 = 743840 bytes and ends with the last record, so a store beyond it
    // has nowhere to go.
    QByteArray bytes = patterned(80 * qint64(kCityStride));
    for (int i = 0; i < 80; ++i) {
        // A 0 in the first name byte makes the city unnamed, and such a city is skipped by reading
        // and storing. Tests then name just the cities they need.
        Sample::putU8(bytes, i * qint64(kCityStride), 0); // unnamed
    }
    return bytes;
}

// Cities start at 0 here, so a record's position is simply its number times the stride.
EditionProfile cityProfile()
{
    return onlyTable(Edition::Plain, TableId::Cities, 0, kCityStride, 80);
}
} // namespace

void TestTables::cityMoneyBytesAndUntouchedNeighbours()
{
    QByteArray bytes = cityImage();
    const qint64 p = 3 * qint64(kCityStride);
    Sample::putName(bytes, p, QStringLiteral("ヴェネツィア"));
    putBytes(bytes, p + 25, hex("50C3")); // money 50000
    putBytes(bytes, p + 27, hex("60EA")); // food 60000, above what the page allows
    putBytes(bytes, p + 29, hex("FFFF")); // soldiers 65535
    putBytes(bytes, p + 23, hex("FEFF")); // defence -2
    const QByteArray original = bytes;

    CityArray cities;
    ReadCities(FieldReader(bytes), cityProfile(), cities);
    QCOMPARE(cities[3].cityNo, quint8(3));
    // The amounts are unsigned 16-bit numbers in the file and need a wider type in the model. Read
    // as signed, 0xC350 would be -15536. Defence is the signed one: 0xFFFE is -2.
    QCOMPARE(cities[3].money, 50000);
    QCOMPARE(cities[3].food, 60000);
    QCOMPARE(cities[3].soldiers, 65535);
    QCOMPARE(cities[3].defence, qint16(-2));
    // Slot 74 is the last member slot in use. It lies at +137 + 148 = +285, so the touched part of
    // a city ends before +287, the figure the span test expects.
    QCOMPARE(cities[3].memberGeneral[74], Sample::s16(bytes, p + 137 + 2 * 74));

    // Unchanged, the record goes back as it was: +31 and +32 behind the
    // soldiers, the coordinates and the bytes between the fields untouched.
    FieldWriter writer(bytes);
    StoreCities(writer, cityProfile(), cities);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, original), -1);

    // The coordinates are never written, nor are member slots 75 and above.
    QByteArray expected = bytes;
    cities[3].posX = 1;
    cities[3].posY = 2;
    cities[3].memberGeneral[75] = 0;
    cities[3].memberGeneral[99] = 0;
    // One change that must be stored goes along with those that must not, so the comparison also
    // proves that the record was written at all. 40000 is 0x9C40, stored as 40 9C.
    cities[3].money = 40000;
    putBytes(expected, p + 25, hex("409C"));
    FieldWriter again(bytes);
    StoreCities(again, cityProfile(), cities);
    QCOMPARE(firstDifference(bytes, expected), -1);
}

void TestTables::cityNameAbcOverLondon()
{
    QByteArray bytes = cityImage();
    Sample::putName(bytes, 0, kLondon);
    QCOMPARE(bytes.left(8), kLondonBytes);
    CityArray cities;
    ReadCities(FieldReader(bytes), cityProfile(), cities);
    QCOMPARE(cities[0].name, kLondon);

    // The expected image is copied while London is still in it, so the old bytes behind the new
    // terminator are part of what is compared.
    QByteArray expected = bytes;
    putBytes(expected, 0, hex("41424300"));
    cities[0].name = QStringLiteral("ABC");
    FieldWriter writer(bytes);
    StoreCities(writer, cityProfile(), cities);
    QCOMPARE(firstDifference(bytes, expected), -1);
    // Byte 8 is the terminator that came with the longer name; the store of ABC does not reach
    // that far.
    QCOMPARE(bytes.left(9), hex("4142430083688393") + char(0));

    CityArray reread;
    ReadCities(FieldReader(bytes), cityProfile(), reread);
    // Reading stops at the first 0 byte, so the leftover half of the old name does not come back.
    QCOMPARE(reread[0].name, QStringLiteral("ABC"));
}

void TestTables::unnamedCityIsNeitherReadNorWritten()
{
    QByteArray bytes = cityImage();
    Sample::putName(bytes, 0, kLondon);
    const QByteArray original = bytes;

    CityArray cities;
    // These values stand in the model before the read. City 1 has no name in the image, so they
    // must survive; bytes read from the file would replace them.
    cities[1].money = 1234;
    cities[1].cultureLevel[9] = 77;
    cities[1].memberGeneral[0] = 321;
    ReadCities(FieldReader(bytes), cityProfile(), cities);
    QCOMPARE(cities[1].name, QString());
    QCOMPARE(cities[1].money, 1234);
    QCOMPARE(cities[1].cultureLevel[9], quint8(77));
    QCOMPARE(cities[1].memberGeneral[0], qint16(321));

    // A city renamed to an empty text is skipped whole as well.
    cities[0].name.clear();
    // If the city were stored in spite of its empty name, this amount would change the bytes at
    // +25 and +26, and the name's first byte would become 0.
    cities[0].money = 1;
    FieldWriter writer(bytes);
    StoreCities(writer, cityProfile(), cities);
    QCOMPARE(firstDifference(bytes, original), -1);
}

// --- countries -------------------------------------------------------------

void TestTables::countryNineDoubleByteNameEndsBeforeKing()
{
    constexpr int stride = 306;
    QByteArray bytes = patterned(80 * stride);
    for (int i = 0; i < 80; ++i) {
        Sample::putName(bytes, i * stride, QStringLiteral("C%1").arg(i));
    }
    // The king's number lies at +19 and +20, directly behind the byte where the longest regular
    // name ends.
    Sample::putS16(bytes, 19, 0x1234);
    const EditionProfile profile = onlyTable(Edition::Plain, TableId::Countries, 0, stride, 80);
    CountryArray countries;
    ReadCountries(FieldReader(bytes), profile, countries);
    QCOMPARE(countries[0].kingNo, qint16(0x1234));

    const QString nine = QStringLiteral("キプロス十字軍王国");
    // Nine characters of two bytes fill +0 to +17 and the terminator takes +18, so the name ends
    // one byte before the king.
    QCOMPARE(nine.size(), 9);
    countries[0].name = nine;
    QByteArray expected = bytes;
    Sample::putName(expected, 0, nine);
    FieldWriter writer(bytes);
    StoreCountries(writer, profile, countries);
    QCOMPARE(firstDifference(bytes, expected), -1);
    QCOMPARE(Sample::u8(bytes, 18), quint8(0));
    // 0x1234 is stored low byte first, so the king is unchanged if these two bytes still read 34
    // 12.
    QCOMPARE(bytes.mid(19, 2), hex("3412"));
}

void TestTables::countryNameReachingKingRoundTrips()
{
    // No 0 byte before +19: the name read takes in the king number's low byte
    // (0x41, "A"); the store writes the king after the name, so the record
    // comes back as it was.
    constexpr int stride = 348;
    QByteArray bytes = patterned(80 * stride);
    for (int i = 0; i < 80; ++i) {
        Sample::putName(bytes, i * stride, QStringLiteral("C%1").arg(i));
    }
    const qint64 p = 7 * stride;
    // The nineteen letters take +0 to +18 and leave no 0 byte before the king's number at +19.
    putBytes(bytes, p, QByteArray("abcdefghijklmnopqrs"));
    Sample::putS16(bytes, p + 19, 0x0141);
    const QByteArray original = bytes;
    const EditionProfile profile = onlyTable(Edition::Pk, TableId::Countries, 0, stride, 80);

    CountryArray countries;
    ReadCountries(FieldReader(bytes), profile, countries);
    // The name is twenty bytes long and ends there: the 0x01 at +20, the king's high byte, is not
    // part of it.
    QCOMPARE(countries[7].name, QStringLiteral("abcdefghijklmnopqrsA"));
    QCOMPARE(countries[7].kingNo, qint16(0x0141));

    FieldWriter writer(bytes);
    // A terminator behind twenty bytes of text would lie at +20. Writing the king last restores
    // both +19 and +20; in the opposite order the king would come back as 0x0041.
    StoreCountries(writer, profile, countries);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, original), -1);
}

void TestTables::everyCountryIsWritten_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("stride");
    QTest::newRow("plain") << Edition::Plain << 306;
    QTest::newRow("pk") << Edition::Pk << 348;
}

void TestTables::everyCountryIsWritten()
{
    QFETCH(Edition, edition);
    QFETCH(int, stride);
    QByteArray bytes = patterned(80 * qint64(stride));
    for (int i = 0; i < 80; ++i) {
        // No country has a name here. Unlike cities, unnamed countries are read and stored, which
        // the changes below depend on.
        Sample::putU8(bytes, i * qint64(stride), 0);
    }
    const EditionProfile profile = onlyTable(edition, TableId::Countries, 0, stride, 80);
    CountryArray countries;
    ReadCountries(FieldReader(bytes), profile, countries);

    // Unnamed countries too: king, items and owned cities as the model has them.
    QByteArray expected = bytes;
    for (int i = 0; i < 80; ++i) {
        const qint64 p = i * qint64(stride);
        CountryRecord &c = countries[i];
        // The kings run from -1 to -80, so the sign must survive the store as well.
        c.kingNo = qint16(-1 - i);
        Sample::putS16(expected, p + 19, c.kingNo);
        for (int n = 0; n < 10; ++n) {
            // Ten item bytes lie at +214 to +223 and eighty owned-city bytes at +225 to +304. Byte
            // +224 between them belongs to neither, and the final comparison requires it to stay
            // as it was.
            c.items[n] = quint8(i + n);
            Sample::putU8(expected, p + 214 + n, c.items[n]);
        }
        for (int j = 0; j < 80; ++j) {
            // The exclusive-or gives a country eighty different values and changes with the
            // country, so shifted slots and mixed-up records both show.
            c.ownedCities[j] = quint8(j ^ i);
            Sample::putU8(expected, p + 225 + j, c.ownedCities[j]);
        }
    }
    FieldWriter writer(bytes);
    StoreCountries(writer, profile, countries);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, expected), -1);
}

// --- generals --------------------------------------------------------------

namespace {
// A general's serial number and face number lie in the four bytes before the name field, so base 4
// puts the first of them at byte 0.
constexpr qint64 kGeneralBase = 4;

int generalStride(Edition e)
{
    return e == Edition::Pk ? 57 : 55;
}

// Room for every record and, in the plain edition, the two bytes behind the
// last one (where the queen table begins).
QByteArray generalImage(Edition e)
{
    // The last name field is followed by 53 bytes counted from its start. That is exactly what a
    // PK record uses, and two more than a plain record does.
    QByteArray bytes = patterned(kGeneralBase + 499 * generalStride(e) + 53);
    for (int i = 0; i < 500; ++i) {
        // All generals start unnamed; a test gives names to the ones it needs, and the first free
        // slot after general 0 turns into the placeholder on reading.
        Sample::putU8(bytes, kGeneralBase + i * generalStride(e), 0);
    }
    return bytes;
}

// The result is the position of the name field. The serial number is found at -4 and the face
// number at -2 from it.
qint64 generalPos(Edition e, int i)
{
    return kGeneralBase + qint64(i) * generalStride(e);
}

EditionProfile generalProfile(Edition e)
{
    return onlyTable(e, TableId::Generals, kGeneralBase, generalStride(e), 500);
}

// Gives every field of g a value derived from seed.
void fillGeneral(GeneralRecord &g, int seed)
{
    // The 16-bit fields start from different thousands or are negative, and the byte fields use
    // different small offsets, so two swapped fields do not cancel out. The name and generalNo are
    // left alone, which lets callers fill unnamed and placeholder records without naming them.
    // Seeds up to 229 keep the byte values from wrapping.
    g.serialNo = qint16(3000 + seed);
    g.faceNo = qint16(4000 + seed);
    g.originRegion = quint8(seed + 1);
    g.location = quint8(seed + 2);
    g.carried19 = quint8(seed + 3);
    g.carried20 = quint8(seed + 4);
    g.posX = qint16(5000 + seed);
    g.posY = qint16(6000 + seed);
    g.grandfatherNo = qint16(-7 - seed);
    g.fatherNo = qint16(-8 - seed);
    g.carried29 = quint8(seed + 9);
    g.carried30 = quint8(seed + 10);
    g.grudgeCountry = quint8(seed + 11);
    g.birthYear = qint16(7000 + seed);
    g.serviceYear = qint16(1200 + seed);
    g.politics = quint8(seed + 12);
    g.combat = quint8(seed + 13);
    g.intellect = quint8(seed + 14);
    g.loyalty = quint8(seed + 15);
    g.merit = quint8(seed + 16);
    g.infantry = quint8(seed + 17);
    g.archery = quint8(seed + 18);
    g.cavalry = quint8(seed + 19);
    g.navy = quint8(seed + 20);
    g.skills1 = quint8(seed + 21);
    g.skills2 = quint8(seed + 22);
    g.traits1 = quint8(seed + 23);
    g.traits2 = quint8(seed + 24);
    g.carried51 = quint8(seed + 25);
    g.carried52 = quint8(seed + 26);
}

// The general's bytes as the file should hold them after a store.
void putGeneral(QByteArray &bytes, Edition e, qint64 p, const GeneralRecord &g)
{
    // Here p is the name position from generalPos. This is a second, hand-written account of the
    // record, kept apart from the table code so that the two can be compared. When a field moves
    // in the file, both have to change.
    Sample::putS16(bytes, p - 4, g.serialNo);
    Sample::putS16(bytes, p - 2, g.faceNo);
    Sample::putName(bytes, p, g.name);
    const quint8 bytesAt17[] = {g.originRegion, g.location, g.carried19, g.carried20};
    for (int k = 0; k < 4; ++k) {
        Sample::putU8(bytes, p + 17 + k, bytesAt17[k]);
    }
    Sample::putS16(bytes, p + 21, g.posX);
    Sample::putS16(bytes, p + 23, g.posY);
    Sample::putS16(bytes, p + 25, g.grandfatherNo);
    Sample::putS16(bytes, p + 27, g.fatherNo);
    Sample::putU8(bytes, p + 29, g.carried29);
    Sample::putU8(bytes, p + 30, g.carried30);
    Sample::putU8(bytes, p + 31, g.grudgeCountry);
    Sample::putS16(bytes, p + 32, g.birthYear);
    Sample::putS16(bytes, p + 34, g.serviceYear);
    const quint8 bytesAt36[] = {g.politics, g.combat,  g.intellect, g.loyalty, g.merit,  g.infantry,
                                g.archery,  g.cavalry, g.navy,      g.skills1, g.skills2};
    // Eleven bytes from +36 end at +46. Bytes +47 and +48 are left out on purpose, because a store
    // must not touch them; the traits go on at +49.
    for (int k = 0; k < 11; ++k) {
        Sample::putU8(bytes, p + 36 + k, bytesAt36[k]);
    }
    Sample::putU8(bytes, p + 49, g.traits1);
    Sample::putU8(bytes, p + 50, g.traits2);
    // The plain record ends with +50. Writing these two bytes there would hit the beginning of
    // what follows it.
    if (e == Edition::Pk) {
        Sample::putU8(bytes, p + 51, g.carried51);
        Sample::putU8(bytes, p + 52, g.carried52);
    }
}

bool sameLayoutFields(const GeneralRecord &a, const GeneralRecord &b)
{
    // Name, generalNo, serialNo and traits2 are missing from the comparison because a placeholder
    // has its own values for them. The remaining fields must be exact copies of the previous
    // general's. A field added to the record has to be added here too.
    return a.faceNo == b.faceNo && a.originRegion == b.originRegion && a.location == b.location &&
           a.carried19 == b.carried19 && a.carried20 == b.carried20 && a.posX == b.posX &&
           a.posY == b.posY && a.grandfatherNo == b.grandfatherNo && a.fatherNo == b.fatherNo &&
           a.carried29 == b.carried29 && a.carried30 == b.carried30 &&
           a.grudgeCountry == b.grudgeCountry && a.birthYear == b.birthYear &&
           a.serviceYear == b.serviceYear && a.politics == b.politics && a.combat == b.combat &&
           a.intellect == b.intellect && a.loyalty == b.loyalty && a.merit == b.merit &&
           a.infantry == b.infantry && a.archery == b.archery && a.cavalry == b.cavalry &&
           a.navy == b.navy && a.skills1 == b.skills1 && a.skills2 == b.skills2 &&
           a.traits1 == b.traits1 && a.carried51 == b.carried51 && a.carried52 == b.carried52;
}
} // namespace

void TestTables::generalStoreWritesExactlyTheRecord_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("plain") << Edition::Plain;
    QTest::newRow("pk") << Edition::Pk;
}

void TestTables::generalStoreWritesExactlyTheRecord()
{
    QFETCH(Edition, edition);
    QByteArray bytes = generalImage(edition);
    Sample::putName(bytes, generalPos(edition, 0), QStringLiteral("北条時宗"));
    // General 499 is the last record, so a write past the record's end would fall on the end of
    // the table.
    Sample::putName(bytes, generalPos(edition, 499), QStringLiteral("トゥルイ"));
    const qint64 p = generalPos(edition, 499);
    const QByteArray original = bytes;

    GeneralArray generals;
    const FieldReader reader(bytes);
    ReadGenerals(reader, generalProfile(edition), generals);
    QVERIFY(reader.ok());
    QCOMPARE(generals[499].generalNo, qint16(499));
    QCOMPARE(generals[499].serialNo, Sample::s16(bytes, p - 4));
    QCOMPARE(generals[499].birthYear, Sample::s16(bytes, p + 32));
    QCOMPARE(generals[499].traits2, Sample::u8(bytes, p + 50));
    if (edition == Edition::Pk) {
        QCOMPARE(generals[499].carried51, Sample::u8(bytes, p + 51));
        QCOMPARE(generals[499].carried52, Sample::u8(bytes, p + 52));
    } else {
        // The image holds nonzero pattern bytes at +51 and +52 in this edition too, so a 0 shows
        // that the field was not read.
        QCOMPARE(generals[499].carried51, quint8(0));
    }

    FieldWriter writer(bytes);
    // Slot 1 holds a placeholder after reading, and the unchanged image shows that it was not
    // stored.
    StoreGenerals(writer, generalProfile(edition), generals);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, original), -1);

    // Every field changed and a name of eight two-byte characters, whose
    // terminator lands at +16: only the record's fields change, never +47
    // and +48, and in the plain edition never the two bytes behind +50.
    fillGeneral(generals[499], 40);
    generals[499].name = QStringLiteral("アレクサンドロス");
    QByteArray expected = bytes;
    putGeneral(expected, edition, p, generals[499]);
    FieldWriter again(bytes);
    StoreGenerals(again, generalProfile(edition), generals);
    QVERIFY(again.ok());
    QCOMPARE(firstDifference(bytes, expected), -1);
    // Sixteen bytes of text put the terminator at +16, the last byte before originRegion at +17.
    QCOMPARE(Sample::u8(bytes, p + 16), quint8(0));
    QCOMPARE(bytes.mid(p + 47, 2), original.mid(p + 47, 2));
    if (edition == Edition::Plain) {
        QCOMPARE(bytes.mid(p + 51, 2), original.mid(p + 51, 2));
    }
}

void TestTables::generalPlaceholderIsMadeFromPrevious_data()
{
    QTest::addColumn<qint16>("serial");
    QTest::addColumn<quint8>("traits2");
    QTest::addColumn<qint16>("expectedSerial");
    QTest::addColumn<quint8>("expectedTraits2");
    // The placeholder gets the previous serial number plus one, held at 32767, and the previous
    // traits2 with bit 6 (0x40) cleared. So 127 becomes 127 - 64 = 63, 0x63 becomes 0x23, and
    // 0xBF, where the bit is already clear, stays as it is.
    QTest::newRow("plain serial, bit 6 set") << qint16(7) << quint8(0x40) << qint16(8) << quint8(0);
    QTest::newRow("127") << qint16(100) << quint8(127) << qint16(101) << quint8(63);
    QTest::newRow("192") << qint16(-1) << quint8(192) << qint16(0) << quint8(128);
    QTest::newRow("bit 6 clear") << qint16(0) << quint8(0xBF) << qint16(1) << quint8(0xBF);
    QTest::newRow("all bits") << qint16(32766) << quint8(0xFF) << qint16(32767) << quint8(0xBF);
    QTest::newRow("serial saturates")
        << qint16(32767) << quint8(0x63) << qint16(32767) << quint8(0x23);
}

void TestTables::generalPlaceholderIsMadeFromPrevious()
{
    QFETCH(qint16, serial);
    QFETCH(quint8, traits2);
    QFETCH(qint16, expectedSerial);
    QFETCH(quint8, expectedTraits2);

    const Edition e = Edition::Pk;
    QByteArray bytes = generalImage(e);
    Sample::putName(bytes, generalPos(e, 0), QStringLiteral("チンギス"));
    // General 1 is the last named one, so slot 2 becomes the placeholder and general 1 its model.
    // General 0 is named as well, which shows that the copy is made from the direct predecessor.
    Sample::putName(bytes, generalPos(e, 1), QStringLiteral("ジョチ"));
    Sample::putS16(bytes, generalPos(e, 1) - 4, serial);
    Sample::putU8(bytes, generalPos(e, 1) + 50, traits2);
    // General 2 and 3 are unnamed; their other bytes are the pattern.

    GeneralArray generals;
    ReadGenerals(FieldReader(bytes), generalProfile(e), generals);
    const GeneralRecord &previous = generals[1];
    const GeneralRecord &placeholder = generals[2];
    QCOMPARE(placeholder.name, kPlaceholderName);
    QCOMPARE(placeholder.generalNo, qint16(2));
    QCOMPARE(placeholder.serialNo, expectedSerial);
    QCOMPARE(placeholder.traits2, expectedTraits2);
    // The serial number and traits2 were checked by themselves above, as sameLayoutFields leaves
    // them out.
    QVERIFY(sameLayoutFields(placeholder, previous));
    // The pattern behind general 2's name differs from general 1's fields,
    // so the copy did not come from the file.
    QVERIFY(placeholder.originRegion != Sample::u8(bytes, generalPos(e, 2) + 17));

    // Only the first free slot becomes the placeholder; the next keeps its bytes.
    QCOMPARE(generals[3].name, QString());
    QCOMPARE(generals[3].generalNo, qint16(3));
    // An unnamed general's fields are still read from the file; this differs from cities, where
    // the model keeps its old values.
    QCOMPARE(generals[3].originRegion, Sample::u8(bytes, generalPos(e, 3) + 17));
    QCOMPARE(generals[3].serialNo, Sample::s16(bytes, generalPos(e, 3) - 4));
}

void TestTables::generalPlaceholderAfterUnnamedGeneralZero()
{
    const Edition e = Edition::Plain;
    QByteArray bytes = generalImage(e);
    GeneralArray generals;
    ReadGenerals(FieldReader(bytes), generalProfile(e), generals);
    QCOMPARE(generals[0].name, QString());
    // Slot 0 has no predecessor to copy, so the placeholder goes to slot 1 at the earliest, even
    // when general 0 has no name. Its fields then come from the unnamed general 0.
    QCOMPARE(generals[1].name, kPlaceholderName);
    QCOMPARE(generals[1].generalNo, qint16(1));
    QVERIFY(sameLayoutFields(generals[1], generals[0]));
    QCOMPARE(generals[2].name, QString());
}

void TestTables::unnamedAndPlaceholderGeneralsAreNotWritten()
{
    const Edition e = Edition::Plain;
    QByteArray bytes = generalImage(e);
    Sample::putName(bytes, generalPos(e, 0), QStringLiteral("北条時宗"));
    const QByteArray original = bytes;
    GeneralArray generals;
    ReadGenerals(FieldReader(bytes), generalProfile(e), generals);
    generals[0].name.clear(); // renamed to an empty text
    for (int i = 0; i < 500; ++i) {
        // Filling gives the records values that differ from the file but leaves their names alone.
        // Each of the 500 is then empty or the placeholder, so a single record stored by mistake
        // changes the image.
        fillGeneral(generals[i], i % 100);
    }
    // The result depends on slot 1 still carrying the placeholder name, so this is confirmed
    // before the store.
    QCOMPARE(generals[1].name, kPlaceholderName);
    FieldWriter writer(bytes);
    StoreGenerals(writer, generalProfile(e), generals);
    QCOMPARE(firstDifference(bytes, original), -1);
}

void TestTables::namedPlaceholderIsWrittenInFull()
{
    const Edition e = Edition::Plain;
    QByteArray bytes = generalImage(e);
    Sample::putName(bytes, generalPos(e, 0), QStringLiteral("北条時宗"));
    Sample::putS16(bytes, generalPos(e, 0) - 4, 41);
    GeneralArray generals;
    ReadGenerals(FieldReader(bytes), generalProfile(e), generals);

    // A new name is all that turns the placeholder into a general to be stored. The values copied
    // from general 0 then go to the file with it, replacing whatever the free slot held.
    generals[1].name = QStringLiteral("北条時頼");
    QByteArray expected = bytes;
    // General 0 is unchanged, so this puts back the bytes that are there already; general 1 is
    // where the images part.
    putGeneral(expected, e, generalPos(e, 0), generals[0]);
    putGeneral(expected, e, generalPos(e, 1), generals[1]);
    FieldWriter writer(bytes);
    StoreGenerals(writer, generalProfile(e), generals);
    QCOMPARE(firstDifference(bytes, expected), -1);
    // General 0 has serial 41 in the file, the placeholder took 42 from it, and that number is now
    // stored for general 1. The reload below continues the chain with 43.
    QCOMPARE(Sample::s16(bytes, generalPos(e, 1) - 4), qint16(42));

    // After the reload the next free slot is the placeholder.
    GeneralArray reread;
    ReadGenerals(FieldReader(bytes), generalProfile(e), reread);
    QCOMPARE(reread[1].name, QStringLiteral("北条時頼"));
    QCOMPARE(reread[2].name, kPlaceholderName);
    QCOMPARE(reread[2].serialNo, qint16(43));
}

// --- standby ---------------------------------------------------------------

void TestTables::standbyNeverWritesGeneralNumber()
{
    // An entry is five bytes: the general's number at +0, the year at +2 and the city at +4. Three
    // patterned bytes lie on either side of the hundred entries.
    constexpr qint64 base = 3;
    QByteArray bytes = patterned(base + 100 * 5 + 3);
    Sample::putS16(bytes, base, 12);
    Sample::putS16(bytes, base + 2, 1600);
    Sample::putU8(bytes, base + 4, 81);
    Sample::putS16(bytes, base + 5, -1);
    const EditionProfile profile = onlyTable(Edition::Plain, TableId::Standby, base, 5, 100);

    StandbyArray standby;
    ReadStandby(FieldReader(bytes), profile, standby);
    QCOMPARE(standby[0].generalNo, qint16(12));
    QCOMPARE(standby[0].appearanceYear, qint16(1600));
    QCOMPARE(standby[0].appearanceCity, quint8(81));
    QCOMPARE(standby[1].generalNo, qint16(-1));
    QCOMPARE(standby[99].appearanceCity, Sample::u8(bytes, base + 99 * 5 + 4));

    QByteArray expected = bytes;
    for (int i = 0; i < 100; ++i) {
        // The number is changed in the model but not in the expected image, so storing it would
        // show. The year and city of the same entry do have to arrive.
        standby[i].generalNo = qint16(i);
        standby[i].appearanceYear = qint16(1500 - i);
        standby[i].appearanceCity = quint8(i % 81);
        Sample::putS16(expected, base + i * 5 + 2, standby[i].appearanceYear);
        Sample::putU8(expected, base + i * 5 + 4, standby[i].appearanceCity);
    }
    FieldWriter writer(bytes);
    StoreStandby(writer, profile, standby);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, expected), -1);
}

// --- queens ----------------------------------------------------------------

namespace {
// A queen's serial and face numbers are single bytes at -2 and -1 from the name field, so base 2
// puts the first of them at byte 0.
constexpr qint64 kQueenBase = 2;
constexpr int kQueenStride = 28;

QByteArray queenImage()
{
    QByteArray bytes = patterned(kQueenBase + 200 * kQueenStride);
    for (int i = 0; i < 200; ++i) {
        // As with the generals, a free slot is one whose first name byte is 0.
        Sample::putU8(bytes, kQueenBase + i * kQueenStride, 0);
    }
    return bytes;
}

EditionProfile queenProfile()
{
    return onlyTable(Edition::Plain, TableId::Queens, kQueenBase, kQueenStride, 200);
}
} // namespace

void TestTables::queenPlaceholderIsMadeFromPrevious_data()
{
    QTest::addColumn<quint8>("serial");
    QTest::addColumn<quint8>("expectedSerial");
    // A queen's serial number is one byte, so counting on stops at 255, where a general's goes up
    // to 32767.
    QTest::newRow("7") << quint8(7) << quint8(8);
    QTest::newRow("254") << quint8(254) << quint8(255);
    QTest::newRow("255 stays") << quint8(255) << quint8(255);
}

void TestTables::queenPlaceholderIsMadeFromPrevious()
{
    QFETCH(quint8, serial);
    QFETCH(quint8, expectedSerial);
    QByteArray bytes = queenImage();
    // Queens 0 to 2 are named, which makes slot 3 the placeholder and queen 2 the record it is
    // copied from.
    for (int i = 0; i < 3; ++i) {
        Sample::putName(bytes, kQueenBase + i * kQueenStride, QStringLiteral("姫%1").arg(i));
    }
    const qint64 p2 = kQueenBase + 2 * kQueenStride;
    Sample::putU8(bytes, p2 - 2, serial);
    Sample::putU8(bytes, p2 + 23, 0x2E);

    QueenArray queens;
    const FieldReader reader(bytes);
    ReadQueens(reader, queenProfile(), queens);
    QVERIFY(reader.ok());
    const QueenRecord &previous = queens[2];
    QCOMPARE(previous.queenNo, quint8(2));
    QCOMPARE(previous.pregnancy, quint8(0x2E));
    // Reading puts the same byte into two fields: pregnancy can be changed and is stored, while
    // pregnancyLoaded keeps the value that came from the file.
    QCOMPARE(previous.pregnancyLoaded, quint8(0x2E));
    QCOMPARE(previous.husbandNo, Sample::s16(bytes, p2 + 18));
    QCOMPARE(previous.marriageYear, Sample::s16(bytes, p2 + 24));

    const QueenRecord &placeholder = queens[3];
    QCOMPARE(placeholder.name, kPlaceholderName);
    QCOMPARE(placeholder.queenNo, quint8(3));
    QCOMPARE(placeholder.serialNo, expectedSerial);
    QCOMPARE(placeholder.faceNo, previous.faceNo);
    QCOMPARE(placeholder.originRegion, previous.originRegion);
    QCOMPARE(placeholder.husbandNo, previous.husbandNo);
    QCOMPARE(placeholder.fatherNo, previous.fatherNo);
    QCOMPARE(placeholder.cultureTrend, previous.cultureTrend);
    // The placeholder takes over both fields, so its loaded value matches its model's and not the
    // byte in its own slot.
    QCOMPARE(placeholder.pregnancyLoaded, quint8(0x2E));
    QCOMPARE(placeholder.pregnancy, quint8(0x2E));
    QCOMPARE(placeholder.marriageYear, previous.marriageYear);

    QCOMPARE(queens[4].name, QString());
    QCOMPARE(queens[4].queenNo, quint8(4));
    // Slot 4 is free as well but is not a copy: its face number is the byte in front of its own
    // name field.
    QCOMPARE(queens[4].faceNo, Sample::u8(bytes, kQueenBase + 4 * kQueenStride - 1));
}

void TestTables::queenStoreSkipsUnnamedAndPlaceholder()
{
    QByteArray bytes = queenImage();
    Sample::putName(bytes, kQueenBase, QStringLiteral("エレオノール"));
    const QByteArray original = bytes;
    QueenArray queens;
    ReadQueens(FieldReader(bytes), queenProfile(), queens);

    FieldWriter writer(bytes);
    // Nothing was changed, so this store may not alter a byte. The placeholder in slot 1 differs
    // from the file and would show if it were written.
    StoreQueens(writer, queenProfile(), queens);
    QCOMPARE(firstDifference(bytes, original), -1);

    // Changes to the placeholder and to unnamed queens never reach the file;
    // a named queen is written field by field, pregnancyLoaded never.
    QByteArray expected = bytes;
    for (int i = 0; i < 200; ++i) {
        QueenRecord &q = queens[i];
        q.serialNo = quint8(i);
        q.faceNo = quint8(i + 1);
        q.originRegion = quint8(i + 2);
        q.husbandNo = qint16(-i);
        q.fatherNo = qint16(1000 + i);
        q.cultureTrend = quint8(12);
        q.pregnancy = 0xB6;
        // The value differs from pregnancy on purpose: if the store took the wrong field, 0x11
        // would appear at +23 in place of 0xB6.
        q.pregnancyLoaded = 0x11;
        q.marriageYear = qint16(1300 + i);
    }
    // The new name has four characters and the old one six, so old bytes remain behind the new
    // terminator; Sample::putName leaves them in the expected image too.
    queens[0].name = QStringLiteral("イザベラ");
    const qint64 p = kQueenBase;
    // These are the loop's values for i = 0: serial 0, face 1, region 2, husband 0, father 1000
    // and year 1300. Queen 0 is the only record expected to change.
    Sample::putU8(expected, p - 2, 0);
    Sample::putU8(expected, p - 1, 1);
    Sample::putName(expected, p, queens[0].name);
    Sample::putU8(expected, p + 17, 2);
    Sample::putS16(expected, p + 18, 0);
    Sample::putS16(expected, p + 20, 1000);
    Sample::putU8(expected, p + 22, 12);
    Sample::putU8(expected, p + 23, 0xB6);
    Sample::putS16(expected, p + 24, 1300);
    FieldWriter again(bytes);
    StoreQueens(again, queenProfile(), queens);
    QVERIFY(again.ok());
    QCOMPARE(firstDifference(bytes, expected), -1);
}

// --- play date and play countries ------------------------------------------

void TestTables::playDateBytes()
{
    QByteArray bytes = patterned(100);
    Sample::putS16(bytes, 58, 1190);
    Sample::putU8(bytes, 60, 3);
    // The play date needs no searching: the year is at 58 and 59 and the season at 60, and the
    // fixed profile is enough to read it.
    const EditionProfile profile = FixedTables(Edition::Plain);
    PlayDate date;
    ReadPlayDate(FieldReader(bytes), profile, date);
    QCOMPARE(date.year, qint16(1190));
    QCOMPARE(date.season, quint8(3));

    QByteArray expected = bytes;
    // 1203 is 0x04B3, so the year is stored as B3 04 and the season follows as 05.
    putBytes(expected, 58, hex("B30405"));
    date.year = 1203;
    date.season = 5;
    FieldWriter writer(bytes);
    StorePlayDate(writer, profile, date);
    QCOMPARE(firstDifference(bytes, expected), -1);
}

void TestTables::playCountryCopies_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("plain") << Edition::Plain;
    QTest::newRow("pk") << Edition::Pk;
}

void TestTables::playCountryCopies()
{
    QFETCH(Edition, edition);
    // The last PK copy lies at 915525, so the image has to reach beyond it or the writer would
    // report a failure.
    QByteArray bytes = patterned(915525 + 10);
    putBytes(bytes, 64, hex("5000505050505050"));
    EditionProfile profile;
    profile.edition = edition;
    PlayCountrySlots slotCodes{};
    ReadPlayCountries(FieldReader(bytes), profile, slotCodes);
    // The eight codes are single bytes from 64 on; 0x50 is 80. The parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    QCOMPARE(slotCodes, (PlayCountrySlots{80, 0, 80, 80, 80, 80, 80, 80}));

    slotCodes[2] = 17;
    slotCodes[7] = 200;
    QByteArray expected = bytes;
    // Slot 2 is byte 66 and receives 0x11, slot 7 is byte 71 and receives 0xC8. These eight bytes
    // are written in either edition.
    putBytes(expected, 64, hex("50001150505050C8"));
    if (edition == Edition::Pk) {
        // A PK file repeats each slot's code once more, 2601 bytes apart: 897318 + 7 * 2601 =
        // 915525. All eight copies are rewritten, including those of unchanged slots. For a plain
        // file nothing outside 64 to 71 may change.
        const qint64 copies[] = {897318, 899919, 902520, 905121, 907722, 910323, 912924, 915525};
        for (int j = 0; j < 8; ++j) {
            Sample::putU8(expected, copies[j], slotCodes[j]);
        }
        QCOMPARE(quint8(expected[902520]), quint8(17));
    }
    FieldWriter writer(bytes);
    StorePlayCountries(writer, profile, slotCodes);
    QVERIFY(writer.ok());
    QCOMPARE(firstDifference(bytes, expected), -1);
}

// --- the whole model -------------------------------------------------------

void TestTables::invalidTablesAreNeitherReadNorWritten()
{
    // Only the play fields and the regions have a place in this image; the
    // tables found by searching are marked not valid at absurd positions.
    QByteArray bytes = regionImage();
    // Byte 58 lies inside region 2, whose record covers 50 to 69, but behind its short name. The
    // year and the regions can therefore share this small image without disturbing each other.
    Sample::putS16(bytes, 58, 1250);
    EditionProfile profile =
        onlyTable(Edition::Pk, TableId::Regions, kRegionBase, kRegionStride, 56);
    for (TableId id : {TableId::Cities, TableId::Standby, TableId::Countries}) {
        // A single access at this position would be out of range. That reading succeeds therefore
        // shows that invalid tables are skipped before any byte is asked for.
        profile.table(id) = TableLocation{1 << 30, 10, 80, false};
    }
    profile.table(TableId::Generals) = TableLocation{1 << 30, 57, 500, false};

    ScenarioModel model;
    // Values set before the read act as markers: a table that is not valid must leave its part of
    // the model as it was.
    model.cities[0].name = QStringLiteral("x");
    model.countries[0].kingNo = 77;
    model.standby[0].appearanceYear = 1400;
    QVERIFY(ReadScenario(bytes, profile, model));
    QCOMPARE(model.playDate.year, qint16(1250));
    QCOMPARE(model.regions[3].name, QStringLiteral("R3"));
    QCOMPARE(model.cities[0].name, QStringLiteral("x"));
    QCOMPARE(model.countries[0].kingNo, qint16(77));
    QCOMPARE(model.standby[0].appearanceYear, qint16(1400));

    model.playDate.year = 1300;
    model.regions[3].cultureSphere = 7;
    QByteArray expected = bytes;
    Sample::putS16(expected, 58, 1300);
    // Region 3's culture byte is at 10 + 60 + 16 = 86.
    Sample::putU8(expected, kRegionBase + 3 * kRegionStride + 16, 7);

    WriteTargets targets;
    // The play countries are left out for now. Their slots at 64 to 71 cover region 2's culture
    // byte at 66 and the start of region 3's name at 70, so storing them here would mix two
    // results.
    targets.set(WriteTarget::PlayDate);
    targets.set(WriteTarget::Regions);
    targets.set(WriteTarget::Cities);
    targets.set(WriteTarget::Standby);
    targets.set(WriteTarget::Countries);
    targets.set(WriteTarget::Generals);
    FieldWriter writer(bytes);
    // The return value names the targets that were asked for but have no valid table. Skipping
    // them is no write error, so the writer still reports success, and the valid targets are
    // stored all the same.
    const WriteTargets skipped = RunStoreSteps(writer, profile, model, targets);
    QVERIFY(writer.ok());
    WriteTargets expectedSkipped;
    expectedSkipped.set(WriteTarget::Cities);
    expectedSkipped.set(WriteTarget::Standby);
    expectedSkipped.set(WriteTarget::Countries);
    expectedSkipped.set(WriteTarget::Generals);
    QVERIFY(skipped == expectedSkipped);
    QCOMPARE(firstDifference(bytes, expected), -1);

    // The PK copies of the play countries lie beyond this small image: the
    // writer drops them and says so.
    FieldWriter straying(bytes);
    WriteTargets playCountries;
    playCountries.set(WriteTarget::PlayCountries);
    // The play countries have fixed positions and so are not reported as skipped. The failure
    // shows in the writer alone, which is why a caller has to look at both.
    QVERIFY(RunStoreSteps(straying, profile, model, playCountries).none());
    QVERIFY(!straying.ok());
}

void TestTables::readOutsideTheBytesFails()
{
    QByteArray bytes = regionImage();
    // The last region's culture byte lies one byte beyond the image.
    const EditionProfile profile =
        onlyTable(Edition::Plain, TableId::Regions, bytes.size() - 55 * kRegionStride - 16,
                  kRegionStride, 56);
    ScenarioModel model;
    QVERIFY(!ReadScenario(bytes, profile, model));
    // The play fields alone: the file must reach the last play-country slot.
    QVERIFY(ReadScenario(bytes.left(72), EditionProfile{}, model));
    QVERIFY(!ReadScenario(bytes.left(71), EditionProfile{}, model));
    QVERIFY(!ReadScenario(bytes.left(60), EditionProfile{}, model));
}

namespace {
// Reads table id, and for a written table stores it back unchanged; true
// when no access strayed outside the bytes.
bool readAndStoreInside(QByteArray &bytes, const EditionProfile &profile, TableId id)
{
    // The model starts out fresh, so what is stored is what was just read; the store must follow
    // the read. Item names have no store step, and for them the writer stays unused and counts as
    // successful.
    ScenarioModel m;
    const FieldReader reader(bytes);
    FieldWriter writer(bytes);
    switch (id) {
    case TableId::Regions:
        ReadRegions(reader, profile, m.regions);
        StoreRegions(writer, profile, m.regions);
        break;
    case TableId::ItemNames:
        ReadItemNames(reader, profile, m.itemNames);
        break;
    case TableId::TroopTypes:
        ReadTroopTypes(reader, profile, m.troopTypes);
        StoreTroopTypes(writer, profile, m.troopTypes);
        break;
    case TableId::Generals:
        ReadGenerals(reader, profile, m.generals);
        StoreGenerals(writer, profile, m.generals);
        break;
    case TableId::Queens:
        ReadQueens(reader, profile, m.queens);
        StoreQueens(writer, profile, m.queens);
        break;
    case TableId::Cities:
        ReadCities(reader, profile, m.cities);
        StoreCities(writer, profile, m.cities);
        break;
    case TableId::Standby:
        ReadStandby(reader, profile, m.standby);
        StoreStandby(writer, profile, m.standby);
        break;
    case TableId::Countries:
        ReadCountries(reader, profile, m.countries);
        StoreCountries(writer, profile, m.countries);
        break;
    }
    return reader.ok() && writer.ok();
}
} // namespace

void TestTables::recordSpansAreWhatTheTablesTouch_data()
{
    // Per table and edition: stride, records, and the first and one past the
    // last byte of a record that is read or written, relative to its name
    // field (standby: to the entry's first byte).
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<TableId>("id");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    for (const Edition e : {Edition::Plain, Edition::Pk}) {
        // The upper ends follow from the last field: general traits2 at +50 or the PK byte at +52,
        // a queen's marriage year at +24 with two bytes, a city's member slot 74 at +285, a
        // country's owned city 79 at +304. The lower ends are negative where numbers stand before
        // the name.
        const bool pk = e == Edition::Pk;
        const char *ed = pk ? "pk" : "plain";
        QTest::addRow("%s regions", ed) << e << TableId::Regions << 20 << 56 << 0 << 17;
        QTest::addRow("%s item names", ed) << e << TableId::ItemNames << 26 << 80 << 0 << 22;
        QTest::addRow("%s troop types", ed)
            << e << TableId::TroopTypes << (pk ? 18 : 16) << (pk ? 24 : 23) << 0 << (pk ? 18 : 16);
        QTest::addRow("%s generals", ed)
            << e << TableId::Generals << (pk ? 57 : 55) << 500 << -4 << (pk ? 53 : 51);
        QTest::addRow("%s queens", ed) << e << TableId::Queens << 28 << 200 << -2 << 26;
        QTest::addRow("%s cities", ed) << e << TableId::Cities << 9298 << 80 << 0 << 287;
        QTest::addRow("%s standby", ed) << e << TableId::Standby << 5 << 100 << 0 << 5;
        QTest::addRow("%s countries", ed)
            << e << TableId::Countries << (pk ? 348 : 306) << 80 << 0 << 305;
    }
}

void TestTables::recordSpansAreWhatTheTablesTouch()
{
    QFETCH(Edition, edition);
    QFETCH(TableId, id);
    QFETCH(int, stride);
    QFETCH(int, records);
    QFETCH(int, low);
    QFETCH(int, high);

    // The spans the short-file check relies on.
    const RecordSpan span = Layout::recordSpan(id, edition);
    QCOMPARE(span.low, low);
    QCOMPARE(span.high, high);

    // An image holding exactly the table's touched bytes: record 0's first
    // touched byte at 0, the last record's last touched byte at the end. The
    // pattern has no 0 byte, so every record counts as named and is read in full.
    const qint64 base = -low;
    const qint64 size = base + qint64(records - 1) * stride + high;
    const EditionProfile profile = onlyTable(edition, id, base, stride, records);
    QByteArray exact = patterned(size);
    QVERIFY(readAndStoreInside(exact, profile, id));

    // One byte less at either end, and the table no longer fits.
    QByteArray shortEnd = patterned(size - 1);
    // The full image proves that the table touches nothing outside the span; the shortened one
    // proves that the span's end is really touched. Together they keep the figures from being too
    // small or too large.
    QVERIFY(!readAndStoreInside(shortEnd, profile, id));
    QByteArray shortStart = patterned(size);
    // Moving the base down by one puts the first touched byte at -1 while the end has a byte to
    // spare, so a failure here comes from the lower end.
    QVERIFY(!readAndStoreInside(shortStart, onlyTable(edition, id, base - 1, stride, records), id));
}

void TestTables::describedNameRoomIsTheStoresRoom_data()
{
    // The record spans count the room a store may fill with a name: the name
    // and its terminator, but never more than the record the table's stride
    // leaves it.
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<TableId>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("room");
    for (const Edition e : {Edition::Plain, Edition::Pk}) {
        // Item names and standby entries have no row, since neither has a name that gets stored.
        const char *ed = e == Edition::Pk ? "pk" : "plain";
        QTest::addRow("%s regions", ed)
            << e << TableId::Regions << kRegionLayout.name.width << kRegionLayout.name.room(e);
        QTest::addRow("%s troop types", ed)
            << e << TableId::TroopTypes << kTroopTypeLayout.name.width
            << kTroopTypeLayout.name.room(e);
        QTest::addRow("%s generals", ed)
            << e << TableId::Generals << kGeneralLayout.name.width << kGeneralLayout.name.room(e);
        QTest::addRow("%s queens", ed)
            << e << TableId::Queens << kQueenLayout.name.width << kQueenLayout.name.room(e);
        QTest::addRow("%s cities", ed)
            << e << TableId::Cities << kCityLayout.name.width << kCityLayout.name.room(e);
        QTest::addRow("%s countries", ed)
            << e << TableId::Countries << kCountryLayout.name.width << kCountryLayout.name.room(e);
    }
}

void TestTables::describedNameRoomIsTheStoresRoom()
{
    QFETCH(Edition, edition);
    QFETCH(TableId, id);
    QFETCH(int, width);
    QFETCH(int, room);

    // No file bytes are needed for the stride: it depends on the edition, so locating tables in an
    // empty image still supplies it.
    const int stride = LocateTables(QByteArrayView(), edition).table(id).stride;
    // A region has 16 name bytes and a stride of 20, so its room is 17. For a plain troop type the
    // stride of 16 is the limit, which keeps the terminator out of the next record.
    QCOMPARE(room, std::min(width + 1, stride));
    QVERIFY(Layout::recordSpan(id, edition).low <= 0);
    // The name room starts at 0 and must lie inside the span; otherwise a name could be written
    // where the span does not reach.
    QVERIFY(Layout::recordSpan(id, edition).high >= room);
}

void TestTables::playCountryCopiesWinOverCountries()
{
    // A PK country table can reach the copies of the play countries. The
    // countries are written before the play countries, so the copies keep
    // the play-country codes.
    constexpr qint64 copy0 = 897318;
    constexpr int stride = 348;
    // The base is 897318 - 225 = 897093, which places that owned-city byte and the copy of slot 0
    // at the same position.
    const qint64 base = copy0 - 225; // owned-city slot 0 of country 0 is copy 0
    QByteArray bytes = patterned(base + 80 * stride);
    EditionProfile profile = onlyTable(Edition::Pk, TableId::Countries, base, stride, 80);
    ScenarioModel model;
    QVERIFY(ReadScenario(bytes, profile, model));
    // Both targets now want the same byte, one with 33 and the other with 7, so the value left
    // there tells which was written last.
    model.countries[0].ownedCities[0] = 33;
    model.playCountries[0] = 7;

    WriteTargets targets;
    targets.set(WriteTarget::Countries);
    targets.set(WriteTarget::PlayCountries);
    FieldWriter writer(bytes);
    QVERIFY(RunStoreSteps(writer, profile, model, targets).none());
    QVERIFY(writer.ok());
    // A 33 here would mean that the order of the store steps was reversed.
    QCOMPARE(Sample::u8(bytes, copy0), quint8(7));
    QCOMPARE(Sample::u8(bytes, 64), quint8(7));
}

// No application object is created, which is enough because these tests work on byte arrays and
// model records without an event loop.
QTEST_APPLESS_MAIN(TestTables)
#include "tst_tables.moc"
