#include "Cp932.h"

#include "Cp932Table.inc"

#include <cstddef>
#include <iterator>

namespace vz4 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// For each byte its index among the lead bytes (0x81 to 0x9F as 0 to 30,
// 0xE0 to 0xFC as 31 to 59) and among the trail bytes (0x40 to 0x7E and 0x80
// to 0xFC), kNone when it is none.
constexpr unsigned char kNone = 0xFF;

struct ByteIndex
{
    unsigned char lead[256];
    unsigned char trail[256];
};

constexpr ByteIndex makeByteIndex()
{
    ByteIndex index{};
    for (int b = 0; b < 256; ++b) {
        index.lead[b] = kNone;
        index.trail[b] = kNone;
        if (b >= 0x81 && b <= 0x9F) {
            index.lead[b] = static_cast<unsigned char>(b - 0x81);
        } else if (b >= 0xE0 && b <= 0xFC) {
            index.lead[b] = static_cast<unsigned char>(b - 0xE0 + 31);
        }
        if (b >= 0x40 && b <= 0x7E) {
            index.trail[b] = static_cast<unsigned char>(b - 0x40);
        } else if (b >= 0x80 && b <= 0xFC) {
            index.trail[b] = static_cast<unsigned char>(b - 0x41);
        }
    }
    return index;
}

constexpr ByteIndex kByteIndex = makeByteIndex();

static_assert(kByteIndex.trail[0xFC] == Cp932Table::kTrailCount - 1);
static_assert(std::size(Cp932Table::kPairChar) ==
              std::size_t(kByteIndex.lead[0xFC] + 1) * Cp932Table::kTrailCount);

// Sets c to the character that the bytes from p[i] on start with (of the n
// bytes from p) and moves i behind its one or two bytes. With UntilNul a 0
// byte, which is never the second byte of a pair, ends the text: false, and
// nothing moves.
template <bool UntilNul>
inline bool nextChar(const uchar *p, qsizetype n, qsizetype &i, char16_t &c)
{
    const uchar b = p[i];
    const int lead = kByteIndex.lead[b];
    if (lead == kNone) {
        if (UntilNul && b == 0) {
            return false;
        }
        c = Cp932Table::kSingleChar[b];
        ++i;
        return true;
    }
    const int trail = i + 1 < n ? kByteIndex.trail[p[i + 1]] : kNone;
    if (trail == kNone) {
        c = kReplacement;
        ++i;
        return true;
    }
    c = Cp932Table::kPairChar[lead * Cp932Table::kTrailCount + trail];
    i += 2;
    return true;
}

// Decodes bytes into d, which has room for one character per byte (no byte
// yields more than one), and returns the number of characters. With UntilNul
// the text ends before the first 0 byte.
template <bool UntilNul>
Q_ALWAYS_INLINE qsizetype decodeInto(const uchar *p, qsizetype n, char16_t *d)
{
    qsizetype k = 0;
    for (qsizetype i = 0; i < n && nextChar<UntilNul>(p, n, i, d[k]);) {
        ++k;
    }
    return k;
}

// Name fields are short: they are decoded on the stack and copied once into a
// string of their exact length.
constexpr qsizetype kStackBytes = 64;

template <bool UntilNul> QString decodeBytes(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    if (n == 0 || (UntilNul && p[0] == 0)) {
        return QString();
    }
    if (n <= kStackBytes) {
        char16_t buffer[kStackBytes];
        const qsizetype k = decodeInto<UntilNul>(p, n, buffer);
        return QString(reinterpret_cast<const QChar *>(buffer), k);
    }
    QString out(n, Qt::Uninitialized);
    out.truncate(decodeInto<UntilNul>(p, n, reinterpret_cast<char16_t *>(out.data())));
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
    return decodeBytes<false>(bytes);
}

QString Cp932::decodeUntilNul(QByteArrayView bytes)
{
    return decodeBytes<true>(bytes);
}

qsizetype Cp932::decodeUntilNulInto(QByteArrayView bytes, char16_t *out)
{
    return decodeInto<true>(reinterpret_cast<const uchar *>(bytes.data()), bytes.size(), out);
}

bool Cp932::decodesTo(QByteArrayView bytes, QStringView text)
{
    // A byte never decodes to more than one character.
    if (text.size() > bytes.size()) {
        return false;
    }
    // Character by character, up to the first that differs.
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    const char16_t *t = text.utf16();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++k) {
        char16_t c;
        if (k == text.size() || (nextChar<false>(p, n, i, c), c != t[k])) {
            return false;
        }
    }
    return k == text.size();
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

} // namespace vz4
