#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>

namespace vz4 {

class FieldWriter;

// Stands in the model and the lists for an unnamed general or queen record
// that may be given a name; never written to the file.
inline const QString kPlaceholderName = QStringLiteral("＊＊未設定＊＊");

// Read widths and character limits of the name fields.
namespace NameWidth {
inline constexpr int kRegion = 16;
inline constexpr int kItem = 22;
inline constexpr int kTroopType = 16;
inline constexpr int kCountry = 20;
inline constexpr int kCity = 20;
inline constexpr int kGeneral = 16;
inline constexpr int kQueen = 16;
} // namespace NameWidth

namespace NameLimit {
inline constexpr int kRegion = 7;
inline constexpr int kTroopTypePlain = 5;
inline constexpr int kTroopTypePk = 6;
inline constexpr int kCountry = 9;
inline constexpr int kCity = 10;
inline constexpr int kGeneral = 8;
inline constexpr int kQueen = 8;
} // namespace NameLimit

// A record's name field as it was loaded. Held in the record itself (no
// allocation per name), so a store can put back exactly the name's bytes
// (through the first 0 byte, or all bytes read when none of them is 0) while
// the name was not renamed to another text.
class LoadedName
{
public:
    static constexpr int kCapacity = 20; // the widest name field that is written

    LoadedName() = default;
    // Keeps the field's bytes (at most kCapacity); where the name ends is
    // found only when a store asks.
    explicit LoadedName(QByteArrayView field) { assign(field); }

    // The same in place: a load keeps each name's bytes straight in its record.
    void assign(QByteArrayView field)
    {
        const qsizetype n = std::min<qsizetype>(field.size(), kCapacity);
        if (n > 0) {
            std::memcpy(m_bytes.data(), field.data(), size_t(n));
        }
        m_kept = qint8(n + 1);
    }

    // False for a record that was never loaded from a file.
    bool isSet() const { return m_kept > 0; }
    // The bytes as loaded through the first 0 byte, or all of them when
    // none is 0.
    QByteArrayView bytes() const
    {
        const qsizetype n = std::max<int>(m_kept - 1, 0);
        const void *nul = std::memchr(m_bytes.data(), 0, size_t(n));
        return QByteArrayView(m_bytes.data(),
                              nul == nullptr ? n
                                             : static_cast<const char *>(nul) - m_bytes.data() + 1);
    }
    // The same without the 0 byte: the code page 932 text of the name.
    QByteArrayView text() const
    {
        const QByteArrayView b = bytes();
        return b.endsWith('\0') ? b.chopped(1) : b;
    }

private:
    std::array<char, kCapacity> m_bytes{};
    // One more than the bytes kept; 0 for a name never loaded, so that a
    // record that was never loaded holds only zeros (and a new model is
    // one zero fill).
    qint8 m_kept = 0;
};

// The text up to the first 0 byte (all of it when there is none), decoded.
QString DecodeName(QByteArrayView fieldBytes);
// The code page 932 bytes of the text, without a terminator.
QByteArray EncodeName(const QString &text);
// EncodeName's bytes at pos, then one 0 byte right behind them. Nothing else
// of the field changes.
void WriteName(FieldWriter &writer, qint64 pos, const QString &text);
// The same for a name already encoded by EncodeName.
void WriteEncodedName(FieldWriter &writer, qint64 pos, QByteArray bytes);
// The first n characters, then U+0020 removed at both ends.
QString CutName(const QString &text, int n);
// number padded with zeros to digits (3 or 2) digits, ":", name.
QString MakeListLabel(int number, int digits, const QString &name);
// low + 256 * high.
quint16 BytesToWord(quint8 low, quint8 high);

} // namespace vz4
