#include "Cp932.h"

#include "Cp932Table.inc"

#include <iterator>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

constexpr bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The index of b among the trail bytes 0x40 to 0x7E and 0x80 to 0xFC, or -1.
constexpr int trailIndex(uchar b)
{
    if (b < 0x40 || b == 0x7F || b > 0xFC) {
        return -1;
    }
    return b < 0x7F ? b - 0x40 : b - 0x41;
}

constexpr int leadIndex(uchar b)
{
    return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31;
}

static_assert(trailIndex(0xFC) == Cp932Table::kTrailCount - 1);
static_assert(leadIndex(0xFC) + 1 == std::size(Cp932Table::kPairChar) / Cp932Table::kTrailCount);

// With untilNul the text ends before the first 0 byte, which is never the
// second byte of a pair.
QString decodeBytes(QByteArrayView bytes, bool untilNul)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    qsizetype n = bytes.size();
    if (untilNul) {
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0) {
            n = end;
        }
    }
    if (n == 0) {
        return QString();
    }
    QString out(n, Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype k = 0;
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (!isLeadByte(b)) {
            d[k++] = Cp932Table::kSingleChar[b];
            ++i;
            continue;
        }
        const int trail = i + 1 < n ? trailIndex(p[i + 1]) : -1;
        if (trail < 0) {
            d[k++] = kReplacement;
            ++i;
            continue;
        }
        d[k++] = Cp932Table::kPairChar[leadIndex(b) * Cp932Table::kTrailCount + trail];
        i += 2;
    }
    out.truncate(k);
    return out;
}

// The code of a character from U+0080 up, 0 when it has none.
unsigned short codeOf(char16_t c)
{
    return Cp932Table::kEncodeCode[Cp932Table::kEncodePage[c >> 8]][c & 0xFF];
}

} // namespace

QString Cp932::decode(QByteArrayView bytes)
{
    return decodeBytes(bytes, false);
}

QString Cp932::decodeUntilNul(QByteArrayView bytes)
{
    return decodeBytes(bytes, true);
}

QByteArray Cp932::encode(QStringView text)
{
    QByteArray out(2 * text.size(), Qt::Uninitialized);
    char *d = out.data();
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            d[k++] = char(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // No character beyond U+FFFF has a code: a pair is one "?".
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
            }
            d[k++] = '?';
            continue;
        }
        const unsigned short code = codeOf(c);
        if (code == 0) {
            d[k++] = '?';
        } else if (code < 0x100) {
            d[k++] = char(code);
        } else {
            d[k++] = char(code >> 8);
            d[k++] = char(code & 0xFF);
        }
    }
    out.truncate(k);
    return out;
}
