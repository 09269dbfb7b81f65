/*
 * Exercises the path of a name between a fixed-width byte field and a QString: decoding, cutting
 * typed text to a limit, encoding and writing back. Decoding is tested both as a plain function
 * and through a NameDecoder, whose strings share memory blocks and therefore get their own tests
 * of independence and reference counts. The writing tests pair the expected bytes with the text
 * read back from them, so encoder and decoder are held against each other. List labels and the
 * joining of two bytes into a word are checked alongside.
 */
#include "userfile/ByteFields.h"
#include "userfile/NameDecoder.h"
#include "userfile/NameField.h"

#include <QTest>

using namespace vz4;

namespace {

// Returns bytes with an explicit length, so 0 bytes inside the text survive.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestNameField : public QObject
{
    Q_OBJECT

private slots:
    void decodeName_data();
    void decodeName();
    void decodedNamesAreStringsOfTheirOwn();
    void decodedNamesHoldOneReferenceEach();
    void writeName_data();
    void writeName();
    void writeNameOutsideWritesNothing();
    void cutName_data();
    void cutName();
    void cutNameFitsTheField();
    void makeListLabel_data();
    void makeListLabel();
    void bytesToWord_data();
    void bytesToWord();
};

void TestNameField::decodeName_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");

    // Eight characters fill all 16 bytes, so the end of the field must end the name when no 0 byte
    // does.
    QTest::newRow("eight double-byte characters, no terminator")
        << hex("838d839383688393838d839383688393") << QStringLiteral("ロンドンロンドン");
    // The length 7 is passed because a QByteArray made from the literal alone would stop at the
    // inner 0 byte and leave nothing behind it to ignore.
    QTest::newRow("cut at the first 0 byte") << QByteArray("ABC\0DEF", 7) << QStringLiteral("ABC");
    QTest::newRow("old bytes behind the terminator ignored")
        << hex("414243008368839300") << QStringLiteral("ABC");
    QTest::newRow("empty field") << QByteArray("\0ABC", 4) << QString();
    QTest::newRow("no bytes") << QByteArray() << QString();
    QTest::newRow("0x80 as second byte is no terminator") << hex("818000") << QStringLiteral("÷");
    // 0x81 opens a two-byte character that the field cuts short; it comes out as one replacement
    // character and nothing past the end is read.
    QTest::newRow("lone lead byte at the end") << hex("414281") << QStringLiteral("AB\uFFFD");
}

void TestNameField::decodeName()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    QCOMPARE(DecodeName(field), name);
    // A load's decoder gives the same text, ended as any QString is.
    NameDecoder names;
    // An earlier name puts the decoder in use, so the field is not the first thing it decodes.
    names.decode("XYZ");
    const QString shared = names.decode(field);
    QCOMPARE(shared, name);
    QCOMPARE(shared.isEmpty(), name.isEmpty());
    if (!shared.isEmpty()) {
        QCOMPARE(shared.utf16()[shared.size()], u'\0');
    }
}

// Names share the decoder's blocks, yet each behaves as a string of its own:
// a change to one leaves its neighbours and later names alone, and every name
// outlives the decoder, across more names than one block holds.
void TestNameField::decodedNamesAreStringsOfTheirOwn()
{
    const QByteArray london = hex("838d839383688393"); // ロンドン
    QList<QString> decoded;
    {
        NameDecoder names;
        for (int i = 0; i < 2000; ++i) {
            // The number makes each name distinct, so text taken from a neighbour would show up in
            // the comparisons below.
            decoded << names.decode(london + QByteArray::number(i) + QByteArray(1, '\0'));
        }
        // These five edits grow, overwrite, clear, shorten and prepend while the decoder and the
        // other names are still alive. Names 0 and 6 onwards stay untouched as witnesses.
        decoded[1].append(QStringLiteral("パリ"));
        decoded[2].replace(0, 1, u'ド');
        decoded[3].clear();
        decoded[4].resize(1);
        decoded[5].prepend(u'X');
    }
    QCOMPARE(decoded.at(0), QStringLiteral("ロンドン0"));
    QCOMPARE(decoded.at(1), QStringLiteral("ロンドン1パリ"));
    QCOMPARE(decoded.at(2), QStringLiteral("ドンドン2"));
    QVERIFY(decoded.at(3).isEmpty());
    QCOMPARE(decoded.at(4), QStringLiteral("ロ"));
    QCOMPARE(decoded.at(5), QStringLiteral("Xロンドン5"));
    QCOMPARE(decoded.at(6), QStringLiteral("ロンドン6"));
    // Runs after the decoder is destroyed, so it also proves that the names keep their text alive
    // by themselves.
    for (int i = 6; i < decoded.size(); ++i) {
        QCOMPARE(decoded.at(i), QStringLiteral("ロンドン%1").arg(i));
    }
    // The last name left of a block may grow in place without harm.
    QString last = decoded.takeLast();
    // Drops the other names first, so that the append meets a block with no other names left in
    // it.
    decoded.clear();
    last.append(QString(5000, u'z'));
    // Four kana, the four digits of 1999 and the 5000 added characters.
    QCOMPARE(last.size(), 4 + 4 + 5000);
    QVERIFY(last.startsWith(QStringLiteral("ロンドン1999")));
}

// Once the decoder is done, a block counts exactly the names left in it: the
// last one left of each block is its only holder, so a change to it needs
// no copy (a reference too many would keep the block shared, and one too
// few would free it under the names still in it).
void TestNameField::decodedNamesHoldOneReferenceEach()
{
    const QByteArray name = hex("838d839383688393") + "0123456789"; // 14 characters
    QList<QString> decoded;
    {
        NameDecoder names;
        // Several blocks: each is closed by the next, the last by the decoder's end.
        for (int i = 0; i < 1000; ++i) {
            decoded << names.decode(name);
        }
        // The block is still held by its other names and by the running decoder, so the first name
        // cannot be its sole owner.
        QVERIFY(!decoded.first().isDetached());
    }
    const QString first = decoded.first();
    const QString last = decoded.last();
    QVERIFY(first.constData() != last.constData());
    // The decoder is gone, but the list still holds neighbours of this name in the same block.
    QVERIFY(!last.isDetached());
    // The two copies taken above hold references of their own, so emptying the list leaves exactly
    // one name in each of their blocks. isDetached is true just when the count is one.
    decoded.clear();
    QVERIFY(first.isDetached());
    QVERIFY(last.isDetached());
    QCOMPARE(first, QStringLiteral("ロンドン0123456789"));
    QCOMPARE(last, first);
}

void TestNameField::writeName_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint64>("pos");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("readBack");

    // A London field between two marker bytes.
    const QByteArray london = hex("ee838d839383688393ee");
    // Bytes 1 to 4 become 41 42 43 00 and the rest of the old name, 83 68 83 93, stays. The text
    // reads back as ABC because decoding stops at the terminator.
    QTest::newRow("ABC over London") << london << qint64(1) << QStringLiteral("ABC")
                                     << hex("ee4142430083688393ee") << QStringLiteral("ABC");
    QTest::newRow("empty name") << london << qint64(1) << QString() << hex("ee008d839383688393ee")
                                << QString();
    // The character has no Shift-JIS code and is stored as 0x3F, so the name read back differs
    // from the one written.
    QTest::newRow("unmappable character stays one byte")
        << london << qint64(1) << QStringLiteral("\u00E9") << hex("ee3f00839383688393ee")
        << QStringLiteral("?");

    // A general: eight double-byte characters take +0 to +15, the terminator
    // +16, and the origin region at +17 stays.
    QByteArray general(18, '\x55');
    QByteArray generalAfter =
        hex("82a082a282a482a682a882a982ab82ad") + QByteArray(1, '\0') + QByteArray(1, '\x55');
    QTest::newRow("eight characters end at +16")
        << general << qint64(0) << QStringLiteral("あいうえおかきく") << generalAfter
        << QStringLiteral("あいうえおかきく");
    // Start 1, two characters and the terminator use bytes 1 to 3 of 4: ending exactly at the end
    // of the buffer is still a success.
    QTest::newRow("terminator in the last byte")
        << QByteArray(4, '\x55') << qint64(1) << QStringLiteral("ab") << hex("55616200")
        << QStringLiteral("ab");
}

void TestNameField::writeName()
{
    QFETCH(QByteArray, before);
    QFETCH(qint64, pos);
    QFETCH(QString, name);
    QFETCH(QByteArray, after);
    QFETCH(QString, readBack);

    QByteArray bytes = before;
    // The writer works on this array in place, hence the copy made from the row's data.
    FieldWriter writer(bytes);
    WriteName(writer, pos, name);
    QVERIFY(writer.ok());
    QCOMPARE(bytes.toHex(' '), after.toHex(' '));
    // The view runs from the field to the end of the buffer, past the field itself, so the result
    // relies on the terminator just written.
    QCOMPARE(DecodeName(QByteArrayView(bytes).sliced(pos)), readBack);
}

// When name and terminator do not both fit, neither is written.
void TestNameField::writeNameOutsideWritesNothing()
{
    const QByteArray before = hex("5555555555");
    QByteArray bytes = before;
    FieldWriter writer(bytes);
    // The letters would fit at 2, 3 and 4, but the terminator would land at 5, one past the end.
    WriteName(writer, 2, QStringLiteral("abc"));
    QVERIFY(!writer.ok());
    QCOMPARE(bytes, before);

    // A fresh writer, so that its ok() reports on this write alone.
    FieldWriter again(bytes);
    WriteName(again, -1, QStringLiteral("a"));
    QVERIFY(!again.ok());
    QCOMPARE(bytes, before);
}

void TestNameField::cutName_data()
{
    // The limit counts UTF-16 units, as QString::size does, not bytes or visible characters.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("cut");

    QTest::newRow("shorter than n") << QStringLiteral("Rome") << 7 << QStringLiteral("Rome");
    QTest::newRow("cut to n") << QStringLiteral("あいうえおかきくけ") << 8
                              << QStringLiteral("あいうえおかきく");
    QTest::newRow("spaces trimmed") << QStringLiteral("  abc  ") << 10 << QStringLiteral("abc");
    // The first 7 units are three spaces and abcd. Trimming first would give abcdefg instead.
    QTest::newRow("cut before trim: leading spaces count")
        << QStringLiteral("   abcdefgh") << 7 << QStringLiteral("abcd");
    QTest::newRow("cut before trim: space at the cut trimmed")
        << QStringLiteral("abcdef ghi") << 7 << QStringLiteral("abcdef");
    QTest::newRow("inner spaces kept") << QStringLiteral(" a b ") << 9 << QStringLiteral("a b");
    // U+3000 is kept although QString::trimmed would remove it, so that function cannot stand in
    // for the trimming done here.
    QTest::newRow("full-width spaces kept")
        << QStringLiteral("\u3000名\u3000") << 9 << QStringLiteral("\u3000名\u3000");
    QTest::newRow("only spaces") << QStringLiteral("    ") << 3 << QString();
    // The pair takes units 2 and 3, and a cut at 3 would keep half of it. The result is therefore
    // one unit shorter than the limit.
    QTest::newRow("surrogate pair not split")
        << QStringLiteral("ab\U0001F600c") << 3 << QStringLiteral("ab");
    QTest::newRow("surrogate pair inside n")
        << QStringLiteral("ab\U0001F600c") << 4 << QStringLiteral("ab\U0001F600");
    QTest::newRow("n zero") << QStringLiteral("abc") << 0 << QString();
}

void TestNameField::cutName()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, cut);
    QCOMPARE(CutName(text, n), cut);
}

// Whatever is typed, a cut name and its terminator stay within 2N + 1 bytes.
void TestNameField::cutNameFitsTheField()
{
    // Samples that strain the size limit: two-byte characters, surrogate pairs, and a mix with
    // characters outside the usual Japanese set.
    const QStringList typed = {
        QStringLiteral("あいうえおかきくけこさしす"),
        QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"),
        QStringLiteral("é\u00E9\u0301漢字\uF8F3\u0080ABCDEFGHIJKLMNOP"),
    };
    for (const int n : {NameLimit::kRegion, NameLimit::kTroopTypePlain, NameLimit::kTroopTypePk,
                        NameLimit::kCountry, NameLimit::kCity, NameLimit::kGeneral}) {
        for (const QString &text : typed) {
            // The encoded name may take 2N bytes, which leaves the last of the 2N + 1 for the
            // terminator. With n = 8, eight kana use exactly 16.
            QVERIFY(EncodeName(CutName(text, n)).size() <= 2 * n);
        }
    }
}

void TestNameField::makeListLabel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("label");

    QTest::newRow("7, three digits") << 7 << 3 << QStringLiteral("007:ロンドン");
    QTest::newRow("80, two digits") << 80 << 2 << QStringLiteral("80:ロンドン");
    // The digits are a minimum width: shorter numbers are padded with zeros, longer ones are not
    // cut.
    QTest::newRow("123, two digits keeps all") << 123 << 2 << QStringLiteral("123:ロンドン");
    QTest::newRow("0, three digits") << 0 << 3 << QStringLiteral("000:ロンドン");
    QTest::newRow("499, three digits") << 499 << 3 << QStringLiteral("499:ロンドン");
}

void TestNameField::makeListLabel()
{
    QFETCH(int, number);
    QFETCH(int, digits);
    QFETCH(QString, label);
    QCOMPARE(MakeListLabel(number, digits, QStringLiteral("ロンドン")), label);
}

void TestNameField::bytesToWord_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("word");

    // 0xC3 * 256 + 0x50 = 49920 + 80 = 50000.
    QTest::newRow("50000") << 0x50 << 0xC3 << 50000;
    QTest::newRow("65535, never negative") << 0xFF << 0xFF << 65535;
    QTest::newRow("high byte only") << 0x00 << 0x01 << 256;
    QTest::newRow("low byte only") << 0x80 << 0x00 << 128;
}

void TestNameField::bytesToWord()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, word);
    // Widening to int keeps the sign visible: a signed 16-bit result for FF FF would arrive as -1
    // and fail.
    QCOMPARE(int(BytesToWord(quint8(low), quint8(high))), word);
}

// Runs without an application object, so tests added here cannot use anything that needs one.
QTEST_APPLESS_MAIN(TestNameField)
#include "tst_namefield.moc"
