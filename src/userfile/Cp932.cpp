#include "Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <memory>
#include <optional>

// The platform converter ("windows-31j") has the double-byte table right but
// differs from Windows in a handful of single bytes: it refuses 0x80, 0xA0 and
// 0xFD to 0xFF, and it rotates the controls 0x1A, 0x1C and 0x7F. Those single
// bytes are handled here; everything else is the converter's answer, asked
// once per byte, pair or character and kept (see the caches below). A lead
// byte without a valid second byte becomes U+FFFD instead of being swallowed
// together with the byte behind it.

namespace {

constexpr char16_t kReplacement = 0xFFFD;

constexpr bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

constexpr bool isTrailByte(uchar b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The character of a single byte (at a lead position) that this layer maps
// itself, or 0 when the converter handles the byte.
constexpr char16_t singleByteChar(uchar b)
{
    switch (b) {
    case 0x1A:
    case 0x1C:
    case 0x7F:
    case 0x80:
        return b;
    case 0xA0:
        return 0xF8F0;
    case 0xFD:
        return 0xF8F1;
    case 0xFE:
        return 0xF8F2;
    case 0xFF:
        return 0xF8F3;
    default:
        return 0;
    }
}

// The byte of a character that this layer maps itself, or -1.
constexpr int singleCharByte(char16_t c)
{
    switch (c) {
    case 0x001A:
    case 0x001C:
    case 0x007F:
    case 0x0080:
        return c;
    case 0xF8F0:
        return 0xA0;
    case 0xF8F1:
        return 0xFD;
    case 0xF8F2:
        return 0xFE;
    case 0xF8F3:
        return 0xFF;
    default:
        return -1;
    }
}

constexpr const char *kConverterName = "windows-31j";

// Building a converter costs far more than one name; each thread keeps its own.
QStringDecoder &decoder()
{
    thread_local QStringDecoder d(kConverterName, QStringConverter::Flag::Stateless);
    return d;
}

// An ICU-backed converter must never be moved: it keeps reporting into the
// object it was built in. It is therefore built in place, and rebuilt in place
// when it has to be replaced.
QStringEncoder &encoder(bool renew = false)
{
    thread_local std::optional<QStringEncoder> e;
    if (!e || renew) {
        e.emplace(kConverterName, QStringConverter::Flag::Stateless);
    }
    return *e;
}

// The bytes of text, or false when the converter refused a character. Once
// an ICU-backed converter has refused something, it keeps reporting an error
// (resetState() does not clear it), so it is replaced by a fresh one.
bool encodeExactly(QStringView text, QByteArray &bytes)
{
    QStringEncoder &enc = encoder();
    bytes = enc.encode(text);
    if (enc.hasError()) {
        encoder(true);
        return false;
    }
    return !bytes.isEmpty() && bytes.size() <= 2 * text.size();
}

// The bytes of each UTF-16 unit as the converter gives them, asked once per
// thread and kept: a store writes about a thousand names, and each call into
// the converter costs more than the name. Packed as the byte (below 0x100) or
// lead << 8 | trail; the two marks have the lead byte 0xFF, which no code of
// this page has.
constexpr quint16 kNotAsked = 0xFFFF;
constexpr quint16 kRefused = 0xFFFE;

quint16 askEncoder(char16_t c)
{
    const int single = singleCharByte(c);
    if (single >= 0) {
        return quint16(single);
    }
    const QChar ch(c);
    QByteArray bytes;
    if (!encodeExactly(QStringView(&ch, 1), bytes)) {
        return kRefused;
    }
    if (bytes.size() == 1) {
        return quint16(uchar(bytes[0]));
    }
    return quint16(uchar(bytes[0]) << 8 | uchar(bytes[1]));
}

std::array<quint16, 65536> &encodeCache()
{
    thread_local std::unique_ptr<std::array<quint16, 65536>> cache;
    if (!cache) {
        cache = std::make_unique<std::array<quint16, 65536>>();
        cache->fill(kNotAsked);
    }
    return *cache;
}

QString decodeSlowly(QByteArrayView bytes)
{
    QStringDecoder &dec = decoder();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();

    QString out;
    qsizetype runStart = 0;
    qsizetype i = 0;
    // No run ends inside a two-byte character, so the stateless converter
    // never has anything pending between runs.
    auto flushRun = [&](qsizetype end) {
        if (end > runStart) {
            out += dec.decode(bytes.sliced(runStart, end - runStart));
        }
    };
    while (i < n) {
        const uchar b = p[i];
        if (isLeadByte(b)) {
            if (i + 1 < n && isTrailByte(p[i + 1])) {
                i += 2;
                continue;
            }
            flushRun(i);
            out += QChar(kReplacement);
            runStart = ++i;
            continue;
        }
        const char16_t single = singleByteChar(b);
        if (single != 0) {
            flushRun(i);
            out += QChar(single);
            runStart = ++i;
            continue;
        }
        ++i;
    }
    if (runStart == 0) {
        // The common case: nothing for this layer, one call to the converter.
        return n == 0 ? QString() : QString(dec.decode(bytes));
    }
    flushRun(n);
    return out;
}

// A load decodes about a thousand short names, and each call into the
// converter costs more than the name itself. The converter's answer for every
// single byte and every lead/trail pair is therefore asked once and kept; a
// byte or pair that does not come back as exactly one plain character (a
// refused pair, a lead byte without its trail) sends the whole text through
// the converter as before, so both ways give the same characters.
constexpr char16_t kAskConverter = 0xFFFF; // never a character of this code page

// 0x81-0x9F and 0xE0-0xFC as 0 to 59, times 256, plus the trail byte.
constexpr int pairIndex(uchar lead, uchar trail)
{
    return ((lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31) << 8) | trail;
}

struct DecodeCache
{
    std::array<char16_t, 256> single{};
    // Indexed by pairIndex(lead, trail): the 60 lead bytes side by side.
    std::array<char16_t, 60 * 256> pair{};
};

char16_t askOnce(QStringDecoder &dec, QByteArrayView bytes)
{
    // A refused byte or pair comes back as U+FFFD; the converter's error flag
    // stays set once raised, so the answer itself is what counts.
    const QString s = dec.decode(bytes);
    if (s.size() != 1 || s[0].unicode() == kReplacement || s[0].isSurrogate()) {
        return kAskConverter;
    }
    return s[0].unicode();
}

std::unique_ptr<DecodeCache> buildDecodeCache()
{
    auto cache = std::make_unique<DecodeCache>();
    cache->single.fill(kAskConverter);
    cache->pair.fill(kAskConverter);
    QStringDecoder dec(kConverterName, QStringConverter::Flag::Stateless);
    if (!dec.isValid()) {
        return cache;
    }
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uchar>(b);
        if (isLeadByte(byte)) {
            for (int t = 0; t < 256; ++t) {
                if (!isTrailByte(static_cast<uchar>(t))) {
                    continue;
                }
                const char two[2] = {static_cast<char>(b), static_cast<char>(t)};
                cache->pair[pairIndex(byte, static_cast<uchar>(t))] =
                    askOnce(dec, QByteArrayView(two, 2));
            }
            continue;
        }
        const char16_t own = singleByteChar(byte);
        if (own != 0) {
            cache->single[b] = own;
            continue;
        }
        const char one = static_cast<char>(b);
        cache->single[b] = askOnce(dec, QByteArrayView(&one, 1));
    }
    return cache;
}

const DecodeCache &decodeCache()
{
    static const std::unique_ptr<DecodeCache> cache = buildDecodeCache();
    return *cache;
}

// The cached way of decode(); with untilNul the text ends before the first
// 0 byte. A 0 byte is never the trail of a pair, so it always ends the text.
QString decodeCached(QByteArrayView bytes, bool untilNul)
{
    const qsizetype n = bytes.size();
    const DecodeCache &cache = decodeCache();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto slowly = [&] {
        const qsizetype end = untilNul ? bytes.indexOf('\0') : -1;
        return decodeSlowly(end < 0 ? bytes : bytes.first(end));
    };
    QString out;
    char16_t *d = nullptr;
    qsizetype k = 0;
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b == 0 && untilNul) {
            break;
        }
        if (d == nullptr) {
            out = QString(n - i, Qt::Uninitialized);
            d = reinterpret_cast<char16_t *>(out.data());
        }
        char16_t c;
        if (isLeadByte(b)) {
            if (i + 1 >= n || !isTrailByte(p[i + 1])) {
                return slowly();
            }
            c = cache.pair[pairIndex(b, p[i + 1])];
            i += 2;
        } else {
            c = cache.single[b];
            ++i;
        }
        if (c == kAskConverter) {
            return slowly();
        }
        d[k++] = c;
    }
    if (d == nullptr) {
        return QString();
    }
    out.truncate(k);
    return out;
}

} // namespace

bool Cp932::isAvailable()
{
    return decoder().isValid() && encoder().isValid();
}

QString Cp932::decode(QByteArrayView bytes)
{
    return decodeCached(bytes, false);
}

QString Cp932::decodeUntilNul(QByteArrayView bytes)
{
    return decodeCached(bytes, true);
}

QByteArray Cp932::encode(QStringView text)
{
    std::array<quint16, 65536> &cache = encodeCache();
    QByteArray out;
    out.reserve(2 * text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isSurrogate()) {
            // A pair is one character, and none this page can hold: the
            // converter decides, and "?" stands for what it refuses.
            const qsizetype units =
                ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            QByteArray bytes;
            out += encodeExactly(text.sliced(i, units), bytes) ? bytes : QByteArray("?");
            i += units - 1;
            continue;
        }
        quint16 &code = cache[ch.unicode()];
        if (code == kNotAsked) {
            code = askEncoder(ch.unicode());
        }
        if (code == kRefused) {
            out += '?';
        } else if (code < 0x100) {
            out += char(code);
        } else {
            out += char(code >> 8);
            out += char(code & 0xFF);
        }
    }
    return out;
}
