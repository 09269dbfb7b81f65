#include "userfile/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace vz4;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

constexpr bool isLeadByte(int b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

constexpr bool isTrailByte(int b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The JIS forms that Windows writes as the code of their full-width twin.
struct JisForm
{
    char16_t jis;
    char16_t twin;
    const char *code;
};

constexpr JisForm kJisForms[] = {
    {0x301C, 0xFF5E, "8160"}, // wave dash, fullwidth tilde
    {0x2016, 0x2225, "8161"}, // double vertical line, parallel to
    {0x2212, 0xFF0D, "817c"}, // minus sign, fullwidth hyphen-minus
    {0x00A2, 0xFFE0, "8191"}, // cent sign
    {0x00A3, 0xFFE1, "8192"}, // pound sign
    {0x00AC, 0xFFE2, "81ca"}, // not sign
};

const char *kConverterName = "windows-31j";

} // namespace

class TestCp932 : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void jisFormsAsFullWidthTwins_data();
    void jisFormsAsFullWidthTwins();
    void singleBytesRoundTrip();
    void everyDecodedCharacterRoundTrips();
    void everyPairAgreesWithConverter();
    void everyCharacterEncodesAsTheConverterDoes();
    void unmappableAfterUnmappable();
    void neverMoreThanTwoBytesPerUnit();
};

void TestCp932::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("Abc 12") << QStringLiteral("Abc 12");
    QTest::newRow("backslash and tilde stay ascii") << hex("5c7e") << QStringLiteral("\\~");
    QTest::newRow("London") << hex("838d839383688393") << QStringLiteral("ロンドン");
    QTest::newRow("0x815F fullwidth reverse solidus") << hex("815f") << QStringLiteral("\uFF3C");
    QTest::newRow("0x8160 fullwidth tilde") << hex("8160") << QStringLiteral("\uFF5E");
    QTest::newRow("NEC row 13") << hex("8740") << QStringLiteral("\u2460");
    QTest::newRow("IBM extension") << hex("fa40") << QStringLiteral("\u2170");
    QTest::newRow("half-width katakana") << hex("b1df") << QStringLiteral("\uFF71\uFF9F");
    QTest::newRow("0x80 single") << hex("80") << QStringLiteral("\u0080");
    QTest::newRow("0xA0 single") << hex("a0") << QStringLiteral("\uF8F0");
    QTest::newRow("0xFD single") << hex("fd") << QStringLiteral("\uF8F1");
    QTest::newRow("0xFE single") << hex("fe") << QStringLiteral("\uF8F2");
    QTest::newRow("0xFF single") << hex("ff") << QStringLiteral("\uF8F3");
    QTest::newRow("0x80 as second byte") << hex("8180") << QStringLiteral("\u00F7");
    QTest::newRow("0xA0 as second byte") << hex("81a0") << QStringLiteral("\u25A1");
    QTest::newRow("singles between pairs")
        << hex("82a08082a2ff41") << QStringLiteral("あ\u0080い\uF8F3A");
    QTest::newRow("standby pattern")
        << hex("ffffffff64646464ffffffff")
        << QStringLiteral("\uF8F3\uF8F3\uF8F3\uF8F3dddd\uF8F3\uF8F3\uF8F3\uF8F3");
    QTest::newRow("controls 1A 1C 7F") << hex("1a1c7f") << QStringLiteral("\u001A\u001C\u007F");
    QTest::newRow("lead byte at the end") << hex("4181") << QStringLiteral("A\uFFFD");
    QTest::newRow("lead byte before a non-trail byte keeps that byte")
        << hex("817f41") << QStringLiteral("\uFFFD\u007FA");
    QTest::newRow("lead byte before 0xFF") << hex("81ff") << QStringLiteral("\uFFFD\uF8F3");
    QTest::newRow("pair without a character is one replacement")
        << hex("8540418240") << QStringLiteral("\uFFFDA\uFFFD");
    QTest::newRow("user-defined area") << hex("f040f9fc") << QStringLiteral("\uE000\uE757");
    QTest::newRow("NEC selection of IBM extensions") << hex("ed40") << QStringLiteral("\u7E8A");
    // Longer than any name field: decoded on the heap rather than on the stack.
    QTest::newRow("long text") << QByteArray::fromHex("41" +
                                                      QByteArray("838d839383688393").repeated(12))
                               << QStringLiteral("A") + QStringLiteral("ロンドン").repeated(12);
}

void TestCp932::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Cp932::decode(bytes), text);
    QCOMPARE(Cp932::decodeUntilNul(bytes), text);

    // The comparison without a decoded string agrees with the decoded string,
    // and tells apart texts that differ in their last character or length.
    QVERIFY(Cp932::decodesTo(bytes, text));
    QVERIFY(!Cp932::decodesTo(bytes, text + u'A'));
    if (!text.isEmpty()) {
        QVERIFY(!Cp932::decodesTo(bytes, text.chopped(1)));
        QString other = text;
        other.back() = QChar(other.back().unicode() ^ 1);
        QVERIFY(!Cp932::decodesTo(bytes, other));
    }
}

void TestCp932::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("London") << QStringLiteral("ロンドン") << hex("838d839383688393");
    QTest::newRow("fullwidth tilde") << QStringLiteral("\uFF5E") << hex("8160");
    QTest::newRow("fullwidth reverse solidus") << QStringLiteral("\uFF3C") << hex("815f");
    QTest::newRow("U+0080") << QStringLiteral("\u0080") << hex("80");
    QTest::newRow("U+F8F0") << QStringLiteral("\uF8F0") << hex("a0");
    QTest::newRow("U+F8F1 to U+F8F3") << QStringLiteral("\uF8F1\uF8F2\uF8F3") << hex("fdfeff");
    QTest::newRow("singles between pairs")
        << QStringLiteral("あ\u0080い\uF8F3A") << hex("82a08082a2ff41");
    QTest::newRow("controls 1A 1C 7F") << QStringLiteral("\u001A\u001C\u007F") << hex("1a1c7f");
    QTest::newRow("unmappable latin") << QStringLiteral("A\u00E9B") << QByteArray("A?B");
    QTest::newRow("unmappable among kanji")
        << QStringLiteral("漢\u00E9字") << (hex("8abf") + "?" + hex("8e9a"));
    QTest::newRow("surrogate pair is one question mark")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("lone low surrogate before a single")
        << (QString(QChar(0xDC00)) + QChar(0xF8F3)) << hex("3fff");
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD") << QByteArray("?");
    QTest::newRow("user-defined area") << QStringLiteral("\uE000\uE757") << hex("f040f9fc");
    // Where several codes read as one character, Windows writes JIS X 0208
    // before NEC row 13, NEC row 13 before the IBM extensions, and the NEC
    // selection of those never.
    QTest::newRow("JIS X 0208 before NEC row 13")
        << QStringLiteral("\u2252\u2235") << hex("81e081e6");
    QTest::newRow("NEC row 13 before IBM") << QStringLiteral("\u2160\u3231") << hex("8754878a");
    QTest::newRow("IBM before the NEC selection")
        << QStringLiteral("\u7E8A\u2170") << hex("fa5cfa40");
    QTest::newRow("not sign of three codes") << QStringLiteral("\uFFE2") << hex("81ca");
}

void TestCp932::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp932::encode(text).toHex(' '), bytes.toHex(' '));
}

void TestCp932::jisFormsAsFullWidthTwins_data()
{
    QTest::addColumn<QString>("jis");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QByteArray>("code");

    for (const JisForm &form : kJisForms) {
        QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(form.jis, 4, 16, QLatin1Char('0'))))
            << QString(QChar(form.jis)) << QString(QChar(form.twin)) << hex(form.code);
    }
}

// A JIS form typed into a name is written as its full-width twin, which is
// what reads back; the twin itself keeps its code.
void TestCp932::jisFormsAsFullWidthTwins()
{
    QFETCH(QString, jis);
    QFETCH(QString, twin);
    QFETCH(QByteArray, code);

    QCOMPARE(Cp932::encode(QStringLiteral("A") + jis + QStringLiteral("B")).toHex(),
             (QByteArray("A") + code + "B").toHex());
    QCOMPARE(Cp932::encode(twin).toHex(), code.toHex());
    QCOMPARE(Cp932::decode(code), twin);
}

// Every single byte that is a character of its own decodes to one character
// and encodes back to itself; the converter alone gets 0x1A, 0x1C, 0x7F, 0x80,
// 0xA0 and 0xFD to 0xFF wrong.
void TestCp932::singleBytesRoundTrip()
{
    for (int b = 0; b < 256; ++b) {
        if (isLeadByte(b)) {
            continue;
        }
        const QByteArray byte(1, static_cast<char>(b));
        const QString text = Cp932::decode(byte);
        QVERIFY2(text.size() == 1, qPrintable(QString::number(b, 16)));
        if (b < 0x80) {
            QCOMPARE(text.at(0).unicode(), char16_t(b));
        }
        QCOMPARE(Cp932::encode(text).toHex(), byte.toHex());
    }
}

// Every character that some byte or pair decodes to encodes to a code that
// decodes to it again, so a name read from the file is written back as text
// that reads the same.
void TestCp932::everyDecodedCharacterRoundTrips()
{
    int checked = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < (isLeadByte(lead) ? 256 : 1); ++trail) {
            QByteArray code(1, char(lead));
            if (isLeadByte(lead)) {
                if (!isTrailByte(trail)) {
                    continue;
                }
                code.append(char(trail));
            }
            const QString text = Cp932::decode(code);
            QCOMPARE(text.size(), 1);
            if (text[0] == QChar(0xFFFD)) {
                continue;
            }
            ++checked;
            const QByteArray bytes = Cp932::encode(text);
            if (Cp932::decode(bytes) != text) {
                QFAIL(qPrintable(QStringLiteral("%1 reads as U+%2, which is written as %3")
                                     .arg(QString::fromLatin1(code.toHex()))
                                     .arg(text[0].unicode(), 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(bytes.toHex()))));
            }
        }
    }
    QVERIFY2(checked > 9000, qPrintable(QString::number(checked)));
}

// Every lead/trail pair decodes to the character the platform's converter
// reads, or to one replacement for a pair it refuses, wherever the pair
// stands in a name.
void TestCp932::everyPairAgreesWithConverter()
{
    QStringDecoder converter(kConverterName, QStringConverter::Flag::Stateless);
    if (!converter.isValid()) {
        QSKIP("the platform has no windows-31j converter");
    }
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(lead)) {
            continue;
        }
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrailByte(trail)) {
                continue;
            }
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            QString expected = converter.decode(pair);
            if (expected.size() == 1 && expected[0] != QChar(0xFFFD)) {
                ++checked;
            } else {
                // Refused, however the converter reports it.
                expected = QString(QChar(0xFFFD));
            }
            const QString text = Cp932::decode(QByteArray("A") + pair + pair + "B");
            if (text != QStringLiteral("A") + expected + expected + QStringLiteral("B")) {
                QFAIL(qPrintable(QStringLiteral("pair %1 decodes as %2")
                                     .arg(QString::fromLatin1(pair.toHex()), text)));
            }
        }
    }
    QVERIFY2(checked > 7000, qPrintable(QString::number(checked)));
}

// Every character encodes to the platform converter's bytes, or to "?" when
// the converter refuses it, also when it comes again in the same text; apart
// from the single bytes the converter gets wrong (it refuses 0x80, 0xA0 and
// 0xFD to 0xFF, and rotates 0x1A, 0x1C and 0x7F) and the JIS forms it refuses.
void TestCp932::everyCharacterEncodesAsTheConverterDoes()
{
    const QList<char16_t> ownSingles = {0x1A, 0x1C, 0x7F, 0x80, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3};
    std::optional<QStringEncoder> converter;
    converter.emplace(kConverterName, QStringConverter::Flag::Stateless);
    if (!converter->isValid()) {
        QSKIP("the platform has no windows-31j converter");
    }
    int mapped = 0;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar ch(static_cast<char16_t>(u));
        if (ch.isSurrogate() || ownSingles.contains(char16_t(u)) ||
            std::any_of(std::begin(kJisForms), std::end(kJisForms),
                        [u](const JisForm &form) { return form.jis == u; })) {
            continue;
        }
        QByteArray expected = converter->encode(QStringView(&ch, 1));
        if (converter->hasError()) {
            // A converter that refused something keeps saying so.
            converter.emplace(kConverterName, QStringConverter::Flag::Stateless);
            expected = "?";
        } else {
            ++mapped;
        }
        const QString text = QString(ch) + QLatin1Char('A') + ch;
        const QByteArray bytes = Cp932::encode(text);
        if (bytes != expected + 'A' + expected) {
            QFAIL(qPrintable(QStringLiteral("U+%1 encodes as %2")
                                 .arg(u, 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(bytes.toHex()))));
        }
    }
    QVERIFY2(mapped > 7000, qPrintable(QString::number(mapped)));
}

void TestCp932::unmappableAfterUnmappable()
{
    QCOMPARE(Cp932::encode(QStringLiteral("\u00E9")), QByteArray("?"));
    QCOMPARE(Cp932::encode(QStringLiteral("A")), QByteArray("A"));
    QCOMPARE(Cp932::encode(QStringLiteral("ロ")), hex("838d"));
    QCOMPARE(Cp932::decode(hex("4181")), QStringLiteral("A\uFFFD"));
    QCOMPARE(Cp932::decode(hex("838d")), QStringLiteral("ロ"));
}

void TestCp932::neverMoreThanTwoBytesPerUnit()
{
    const QString text = QStringLiteral("ア\u00E9\U0001F600\uF8F3漢A\u0301\u4E02\u3000");
    const QByteArray bytes = Cp932::encode(text);
    QVERIFY(bytes.size() <= 2 * text.size());
    QVERIFY(!bytes.contains('\0'));
}

QTEST_APPLESS_MAIN(TestCp932)
#include "tst_cp932.moc"
