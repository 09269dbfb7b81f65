/*
 * Checks the bounds-checked readers and writers of numeric fields and byte ranges in a QByteArray.
 * The read tests and the write tests each take positions inside the buffer first, then positions
 * before, across and past its ends. A bad position is not reported by the call itself: a read
 * yields zero or an empty view, a write leaves the bytes alone, and ok() turns false. Runs of
 * fields are held to the same rule field by field. The last test covers a buffer that shares its
 * data with a copy.
 */
#include "userfile/ByteFields.h"

#include <QTest>

using namespace vz4;

// Qt Test runs each private slot as a test, and calls a slot named with _data first to fill the
// table for its namesake. The column names and types there must match the QFETCH lines, as the
// lookup is by name at run time.
class TestByteFields : public QObject
{
    Q_OBJECT

private slots:
    void readInside();
    void readOutside_data();
    void readOutside();
    void writeInside();
    void writeOutside_data();
    void writeOutside();
    void writeRuns_data();
    void writeRuns();
    void writerDetaches();
};

void TestByteFields::readInside()
{
    const QByteArray bytes = QByteArray::fromHex("40 9c fe ff 7f 05");
    FieldReader reader(bytes);
    // The low byte comes first: 40 9c is 0x9C40, or 40000. Read as signed, the same two bytes give
    // 40000 - 65536 = -25536.
    QCOMPARE(reader.u16(0), quint16(40000));
    QCOMPARE(reader.s16(0), qint16(-25536));
    QCOMPARE(reader.s16(2), qint16(-2));
    QCOMPARE(reader.u8(4), quint8(0x7F));
    QCOMPARE(reader.u16(4), quint16(0x057F));
    QCOMPARE(reader.bytes(1, 5).toByteArray(), QByteArray::fromHex("9c fe ff 7f 05"));
    // Position 6 equals the size, so an empty range there still counts as inside and leaves ok()
    // true.
    QCOMPARE(reader.bytes(6, 0).size(), 0);
    QVERIFY(reader.ok());
}

void TestByteFields::readOutside_data()
{
    QTest::addColumn<int>("kind"); // 0 u8, 1 s16, 2 u16, 3 bytes of 3
    QTest::addColumn<qint64>("pos");

    QTest::newRow("u8 at the end") << 0 << qint64(6);
    QTest::newRow("u8 negative") << 0 << qint64(-1);
    QTest::newRow("s16 straddling the end") << 1 << qint64(5);
    QTest::newRow("s16 negative") << 1 << qint64(-1);
    QTest::newRow("u16 straddling the end") << 2 << qint64(5);
    // The low 32 bits of 1 << 40 are all zero, so a position narrowed to 32 bits would become 0
    // and read successfully.
    QTest::newRow("u16 far out") << 2 << (qint64(1) << 40);
    QTest::newRow("bytes straddling the end") << 3 << qint64(4);
    QTest::newRow("bytes negative") << 3 << qint64(-2);
}

void TestByteFields::readOutside()
{
    QFETCH(int, kind);
    QFETCH(qint64, pos);

    // No byte is zero, so a zero result can't have come from the buffer.
    const QByteArray bytes = QByteArray::fromHex("ff ff ff ff ff ff");
    FieldReader reader(bytes);
    switch (kind) {
    case 0:
        QCOMPARE(reader.u8(pos), quint8(0));
        break;
    case 1:
        QCOMPARE(reader.s16(pos), qint16(0));
        break;
    case 2:
        QCOMPARE(reader.u16(pos), quint16(0));
        break;
    default:
        QVERIFY(reader.bytes(pos, 3).isEmpty());
        break;
    }
    QVERIFY(!reader.ok());
    // Failure sticks; later good reads do not clear it.
    QCOMPARE(reader.u8(0), quint8(0xFF));
    QVERIFY(!reader.ok());
}

void TestByteFields::writeInside()
{
    QByteArray bytes(8, '\x55');
    FieldWriter writer(bytes);
    writer.setU16(0, 50000);
    writer.setS16(2, -2);
    writer.setU8(4, 0x80);
    writer.setBytes(5, QByteArray::fromHex("0102"));
    writer.setBytes(8, QByteArrayView()); // nothing, at the very end
    QVERIFY(writer.ok());
    // 50000 is 0xC350, stored as 50 c3. The final 55 is the fill byte at position 7, which no
    // write reaches.
    QCOMPARE(bytes.toHex(' '), QByteArray("50 c3 fe ff 80 01 02 55"));
}

void TestByteFields::writeOutside_data()
{
    QTest::addColumn<int>("kind"); // 0 u8, 1 s16, 2 u16, 3 bytes of 2
    QTest::addColumn<qint64>("pos");

    QTest::newRow("u8 at the end") << 0 << qint64(4);
    QTest::newRow("u8 negative") << 0 << qint64(-1);
    QTest::newRow("s16 straddling the end") << 1 << qint64(3);
    QTest::newRow("u16 straddling the end") << 2 << qint64(3);
    QTest::newRow("u16 negative") << 2 << qint64(-1);
    QTest::newRow("bytes straddling the end") << 3 << qint64(3);
    QTest::newRow("bytes far out") << 3 << (qint64(1) << 40);
}

void TestByteFields::writeOutside()
{
    QFETCH(int, kind);
    QFETCH(qint64, pos);

    // Both arrays share one buffer until the writer detaches, so comparing them later relies on
    // what writerDetaches() checks.
    const QByteArray before = QByteArray::fromHex("11 22 33 44");
    QByteArray bytes = before;
    FieldWriter writer(bytes);
    switch (kind) {
    case 0:
        writer.setU8(pos, 0xAA);
        break;
    case 1:
        writer.setS16(pos, -1);
        break;
    case 2:
        writer.setU16(pos, 0xAAAA);
        break;
    default:
        // The literal's closing NUL is not counted, so this is two bytes. At position 3 the first
        // would fit, yet neither may be written.
        writer.setBytes(pos, "\xAA\xAA");
        break;
    }
    QVERIFY(!writer.ok());
    QCOMPARE(bytes, before);
    QCOMPARE(bytes.size(), 4);
}

void TestByteFields::writeRuns_data()
{
    // A run writes what single writes of its fields would: every field that
    // lies wholly inside, and the writer fails when one does not.
    QTest::addColumn<bool>("words"); // false: 8-bit fields a1 a2 a3; true: 16-bit -2, 0x0102
    QTest::addColumn<qint64>("pos");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("ok");

    QTest::newRow("u8 inside") << false << qint64(1) << QByteArray("11 a1 a2 a3 55 66") << true;
    QTest::newRow("u8 at the end") << false << qint64(3) << QByteArray("11 22 33 a1 a2 a3") << true;
    // a1 and a2 land on positions 4 and 5; a3 would need position 6, one past the end.
    QTest::newRow("u8 straddling the end")
        << false << qint64(4) << QByteArray("11 22 33 44 a1 a2") << false;
    // a1 falls on position -1 and is dropped, while a2 and a3 still land on 0 and 1, so a bad
    // first field doesn't stop the rest.
    QTest::newRow("u8 from before the start")
        << false << qint64(-1) << QByteArray("a2 a3 33 44 55 66") << false;
    QTest::newRow("s16 inside") << true << qint64(1) << QByteArray("11 fe ff 02 01 66") << true;
    // -2 fills positions 3 and 4. The second value needs 5 and 6, so it is left out whole and byte
    // 5 keeps its 66.
    QTest::newRow("s16 straddling the end")
        << true << qint64(3) << QByteArray("11 22 33 fe ff 66") << false;
    QTest::newRow("s16 first field straddling")
        << true << qint64(5) << QByteArray("11 22 33 44 55 66") << false;
    QTest::newRow("s16 far out") << true << (qint64(1) << 40) << QByteArray("11 22 33 44 55 66")
                                 << false;
}

void TestByteFields::writeRuns()
{
    QFETCH(bool, words);
    QFETCH(qint64, pos);
    QFETCH(QByteArray, expected);
    QFETCH(bool, ok);

    QByteArray bytes = QByteArray::fromHex("11 22 33 44 55 66");
    FieldWriter writer(bytes);
    if (words) {
        const qint16 values[] = {-2, 0x0102};
        writer.setS16Run(pos, values, 2);
    } else {
        const quint8 values[] = {0xA1, 0xA2, 0xA3};
        writer.setU8Run(pos, values, 3);
    }
    QCOMPARE(writer.ok(), ok);
    QCOMPARE(bytes.toHex(' '), expected);
}

// A copy taken before the writer was made keeps the old bytes.
void TestByteFields::writerDetaches()
{
    QByteArray bytes(4, '\x11');
    // QByteArray copies share their data until one is modified. Writing without detaching first
    // would change this copy too.
    const QByteArray copy = bytes;
    FieldWriter writer(bytes);
    writer.setU8(0, 0x22);
    QCOMPARE(copy, QByteArray(4, '\x11'));
    QCOMPARE(bytes.at(0), '\x22');
}

QTEST_APPLESS_MAIN(TestByteFields)
#include "tst_bytefields.moc"
