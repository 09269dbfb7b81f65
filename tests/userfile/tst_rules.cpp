// The rules the pages apply between a stored field and what they show:
// the generals' birth-year band, the serial numbers of placeholder records
// and the queens' pregnancy byte.

#include "userfile/tables/GeneralTable.h"
#include "userfile/tables/QueenTable.h"

#include <QTest>

using namespace vz4;

// Each rule has a table of chosen values. The birth-year functions are also run against each other
// in both directions, and the pregnancy display is checked for all 256 bytes, which covers what
// the tables leave out.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void birthYearShown_data();
    void birthYearShown();
    void birthYearCommitted_data();
    void birthYearCommitted();
    void viewedBirthYearKeepsItsField();
    void committedYearIsShownAgain();

    void generalPlaceholderSerial_data();
    void generalPlaceholderSerial();
    void queenPlaceholderSerial_data();
    void queenPlaceholderSerial();

    void pregnancyShown_data();
    void pregnancyShown();
    void pregnancyShownForEveryByte();
    void pregnancyCommitted_data();
    void pregnancyCommitted();
};

void TestRules::birthYearShown_data()
{
    // Above 2048, whole bands of 2048 come off until the year lies in 1 to 2048: 3148 - 2048 =
    // 1100. An exact multiple stays with the band below, so 4096 shows 2048 and not 0.
    QTest::addColumn<qint16>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("one band") << qint16(3148) << 1100;
    QTest::newRow("2048 is the band below") << qint16(2048) << 2048;
    QTest::newRow("2049") << qint16(2049) << 1;
    QTest::newRow("4096 is the band below") << qint16(4096) << 2048;
    QTest::newRow("4097") << qint16(4097) << 1;
    QTest::newRow("6144") << qint16(6144) << 2048;
    QTest::newRow("8193") << qint16(8193) << 1;
    QTest::newRow("10240") << qint16(10240) << 2048;
    QTest::newRow("top band") << qint16(11440) << 1200;
    // At most five bands are removed: 32767 - 5 * 2048 = 22527. A shown year can thus exceed 2048.
    QTest::newRow("largest") << qint16(32767) << 22527;
    // Values up to 2048 carry no band and pass through unchanged, negative ones included.
    QTest::newRow("no band") << qint16(1190) << 1190;
    QTest::newRow("zero") << qint16(0) << 0;
    QTest::newRow("negative") << qint16(-5) << -5;
    QTest::newRow("most negative") << qint16(-32768) << -32768;
}

void TestRules::birthYearShown()
{
    QFETCH(qint16, stored);
    QFETCH(int, shown);
    QCOMPARE(BirthYearShown(stored), shown);
}

void TestRules::birthYearCommitted_data()
{
    // The commit takes the band from the field's present value and adds the year shown on the
    // page: 3148 has band 2048, so 1200 is stored as 3248.
    QTest::addColumn<qint16>("modelField");
    QTest::addColumn<int>("shownYear");
    QTest::addColumn<qint16>("committed");
    QTest::newRow("unchanged year keeps the band") << qint16(3148) << 1100 << qint16(3148);
    QTest::newRow("changed year keeps the band") << qint16(3148) << 1200 << qint16(3248);
    QTest::newRow("top band") << qint16(11440) << 1500 << qint16(11740);
    // 10240 is 5 * 2048 but counts as year 2048 of the band 8192, so year 100 gives 8192 + 100 =
    // 8292.
    QTest::newRow("exact multiple belongs below") << qint16(10240) << 100 << qint16(8292);
    // A field of 2048 has no band: the year 2048 is shown as the field's
    // largest year 1500, and that is what the commit stores.
    QTest::newRow("2048 clamped by the page") << qint16(2048) << 1500 << qint16(1500);
    QTest::newRow("4096 clamped by the page") << qint16(4096) << 1500 << qint16(3548);
    QTest::newRow("negative field") << qint16(-5) << 0 << qint16(0);
    // Year 0 has no place in a band: band + 0 would read as the year 2048.
    QTest::newRow("year 0 leaves the band") << qint16(3148) << 0 << qint16(0);
    QTest::newRow("year 0 leaves the top band") << qint16(11440) << 0 << qint16(0);
    QTest::newRow("year 1 keeps the band") << qint16(3148) << 1 << qint16(2049);
    // 10240 + 40000 = 50240 does not fit a qint16. The result stops at 32767 instead of wrapping
    // to a negative year.
    QTest::newRow("beyond the field's width") << qint16(11440) << 40000 << qint16(32767);
}

void TestRules::birthYearCommitted()
{
    QFETCH(qint16, modelField);
    QFETCH(int, shownYear);
    QFETCH(qint16, committed);
    QCOMPARE(BirthYearCommitted(modelField, shownYear), committed);
}

void TestRules::viewedBirthYearKeepsItsField()
{
    // Whatever the field holds, committing the year shown for it gives the
    // field back, as long as that year is one the page can show.
    for (int v = -32768; v <= 32767; ++v) {
        // The loop counts in int because a qint16 could not go past 32767 to end it.
        const qint16 field = qint16(v);
        const int shown = BirthYearShown(field);
        // Years outside the page's range cannot be committed as shown: a field of 2048 shows 2048,
        // which the page holds at 1500, so the old value would not come back.
        if (shown < 0 || shown > 1500) {
            continue;
        }
        if (BirthYearCommitted(field, shown) != field) {
            QFAIL(qPrintable(QStringLiteral("field %1 does not survive a commit").arg(v)));
        }
    }
}

void TestRules::committedYearIsShownAgain()
{
    // Every year the page can hold comes back as that year after a commit,
    // whatever band the field carried before.
    for (const qint16 field :
         {qint16(-5), qint16(0), qint16(1190), qint16(2048), qint16(2049), qint16(3148),
          qint16(4096), qint16(6000), qint16(8192), qint16(10240), qint16(11440), qint16(32767)}) {
        for (int year = 0; year <= 1500; ++year) {
            // For the field 32767 the band is 10240, so year 1500 is stored as 11740, which shows
            // 1500 again. Year 0 is stored as plain 0 for each of these fields.
            const qint16 committed = BirthYearCommitted(field, year);
            if (BirthYearShown(committed) != year) {
                QFAIL(qPrintable(QStringLiteral("field %1, year %2: committed %3 shows %4")
                                     .arg(field)
                                     .arg(year)
                                     .arg(committed)
                                     .arg(BirthYearShown(committed))));
            }
        }
    }
}

void TestRules::generalPlaceholderSerial_data()
{
    // The serial is the previous one plus 1, and at the type's maximum it repeats. Serials at the
    // top are therefore not unique.
    QTest::addColumn<qint16>("previous");
    QTest::addColumn<qint16>("serial");
    QTest::newRow("7") << qint16(7) << qint16(8);
    QTest::newRow("-1") << qint16(-1) << qint16(0);
    QTest::newRow("most negative") << qint16(-32768) << qint16(-32767);
    QTest::newRow("32766") << qint16(32766) << qint16(32767);
    QTest::newRow("32767 stays") << qint16(32767) << qint16(32767);
}

void TestRules::generalPlaceholderSerial()
{
    QFETCH(qint16, previous);
    QFETCH(qint16, serial);
    QCOMPARE(GeneralPlaceholderSerial(previous), serial);
}

void TestRules::queenPlaceholderSerial_data()
{
    QTest::addColumn<quint8>("previous");
    QTest::addColumn<quint8>("serial");
    QTest::newRow("0") << quint8(0) << quint8(1);
    QTest::newRow("7") << quint8(7) << quint8(8);
    QTest::newRow("254") << quint8(254) << quint8(255);
    // One more would wrap to 0 in a quint8, so the last serial is repeated.
    QTest::newRow("255 stays") << quint8(255) << quint8(255);
}

void TestRules::queenPlaceholderSerial()
{
    QFETCH(quint8, previous);
    QFETCH(quint8, serial);
    QCOMPARE(QueenPlaceholderSerial(previous), serial);
}

void TestRules::pregnancyShown_data()
{
    QTest::addColumn<quint8>("value");
    QTest::addColumn<bool>("boy");
    QTest::addColumn<bool>("girl");
    // 0x2E is 0010 1110: bit 0 clear, bit 1 set, bits 2 to 4 holding 3, and bit 5 set for a boy.
    QTest::newRow("2E boy") << quint8(0x2E) << true << false;
    QTest::newRow("26 boy") << quint8(0x26) << true << false;
    QTest::newRow("B2 boy") << quint8(0xB2) << true << false;
    QTest::newRow("B6 boy") << quint8(0xB6) << true << false;
    QTest::newRow("46 girl") << quint8(0x46) << false << true;
    QTest::newRow("CA girl") << quint8(0xCA) << false << true;
    QTest::newRow("D6 girl") << quint8(0xD6) << false << true;
    QTest::newRow("02 none") << quint8(0x02) << false << false;
    QTest::newRow("82 none") << quint8(0x82) << false << false;
    QTest::newRow("00 none") << quint8(0x00) << false << false;
    // This row and the next lie just outside the count's range of 1 to 5, with the other bits as a
    // boy's byte has them.
    QTest::newRow("22 boy bit, count 0") << quint8(0x22) << false << false;
    QTest::newRow("3A boy bit, count 6") << quint8(0x3A) << false << false;
    QTest::newRow("2C bit 1 clear") << quint8(0x2C) << false << false;
    QTest::newRow("66 both bits") << quint8(0x66) << false << false;
}

void TestRules::pregnancyShown()
{
    QFETCH(quint8, value);
    QFETCH(bool, boy);
    QFETCH(bool, girl);
    // The extra parentheses are needed because the comma inside the braces would otherwise split
    // the macro's arguments.
    QCOMPARE(PregnancyShown(value), (PregnancyBoxes{boy, girl}));
}

void TestRules::pregnancyShownForEveryByte()
{
    // Exactly twenty values check a box: bit 0 clear and bit 1 set, bits 2 to
    // 4 holding 1 to 5, and one of bit 5 (boy) or bit 6 (girl); bit 7 either way.
    int boys = 0;
    int girls = 0;
    for (int v = 0; v < 256; ++v) {
        const PregnancyBoxes boxes = PregnancyShown(quint8(v));
        // For 0xB2, shifting by 2 gives 44, and 44 & 7 is a count of 4.
        const int count = (v >> 2) & 7;
        const bool recognised = (v & 3) == 2 && count >= 1 && count <= 5;
        // Masking both bits and comparing with one of them also rejects bytes that have both set,
        // such as 0x66.
        const bool boy = recognised && (v & 0x60) == 0x20;
        const bool girl = recognised && (v & 0x60) == 0x40;
        QVERIFY2(boxes.boy == boy && boxes.girl == girl, qPrintable(QString::number(v, 16)));
        boys += boxes.boy;
        girls += boxes.girl;
    }
    // Five counts times two states of bit 7, for each of the two boxes.
    QCOMPARE(boys, 10);
    QCOMPARE(girls, 10);
}

void TestRules::pregnancyCommitted_data()
{
    QTest::addColumn<quint8>("loaded");
    QTest::addColumn<bool>("boy");
    QTest::addColumn<bool>("girl");
    QTest::addColumn<quint8>("committed");
    // A commit rewrites the count to 5 even if the box was left alone: 0x2E holds 3 and becomes
    // 0x36. A byte that was shown is therefore not necessarily kept.
    QTest::newRow("2E left as shown") << quint8(0x2E) << true << false << quint8(0x36);
    QTest::newRow("B2 left as shown") << quint8(0xB2) << true << false << quint8(0xB6);
    // A recognised byte keeps its bit 7, as 0x02 and 0x82 do below. Any other byte, such as 0x00
    // here, moves to the values with bit 7 set: 0x82, 0xB6 or 0xD6.
    QTest::newRow("00 none") << quint8(0x00) << false << false << quint8(0x82);
    QTest::newRow("02 none") << quint8(0x02) << false << false << quint8(0x02);
    QTest::newRow("82 none") << quint8(0x82) << false << false << quint8(0x82);
    QTest::newRow("26 unchecked") << quint8(0x26) << false << false << quint8(0x02);
    QTest::newRow("46 girl") << quint8(0x46) << false << true << quint8(0x56);
    QTest::newRow("56 made a boy") << quint8(0x56) << true << false << quint8(0x36);
    QTest::newRow("D6 girl") << quint8(0xD6) << false << true << quint8(0xD6);
    QTest::newRow("unknown 10 girl") << quint8(0x10) << false << true << quint8(0xD6);
    // With both boxes checked the boy wins, so the order of the two tests in the function matters.
    QTest::newRow("boy tested first") << quint8(0x36) << true << true << quint8(0x36);
    // Bit 5 is set but the count is 0, so the byte is not recognised and gets 0xB6 rather than
    // 0x36.
    QTest::newRow("22 is no low-family byte") << quint8(0x22) << true << false << quint8(0xB6);
}

void TestRules::pregnancyCommitted()
{
    QFETCH(quint8, loaded);
    QFETCH(bool, boy);
    QFETCH(bool, girl);
    QFETCH(quint8, committed);
    QCOMPARE(PregnancyCommitted(loaded, PregnancyBoxes{boy, girl}), committed);
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
