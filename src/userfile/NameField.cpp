/*
 * Converts names between text and code page 932 bytes, and shapes text for name limits and lists.
 * Both writers share one path: WriteName encodes and passes on to WriteEncodedName, which alone
 * adds the terminator.
 */
#include "NameField.h"

#include "userfile/ByteFields.h"
#include "userfile/Cp932.h"

namespace vz4 {

QString DecodeName(QByteArrayView fieldBytes)
{
    return Cp932::decodeUntilNul(fieldBytes);
}

QByteArray EncodeName(const QString &text)
{
    return Cp932::encode(text);
}

void WriteName(FieldWriter &writer, qint64 pos, const QString &text)
{
    WriteEncodedName(writer, pos, EncodeName(text));
}

void WriteEncodedName(FieldWriter &writer, qint64 pos, QByteArray bytes)
{
    // Name and terminator in one write, so a field that does not fit gets
    // neither of them.
    bytes.append('\0');
    writer.setBytes(pos, bytes);
}

QString CutName(const QString &text, int n)
{
    if (n <= 0) {
        return QString();
    }
    // n counts UTF-16 units, so a character outside the BMP uses up two.
    qsizetype end = qMin<qsizetype>(n, text.size());
    // Never keep half of a surrogate pair.
    if (end > 0 && end < text.size() && text[end - 1].isHighSurrogate() &&
        text[end].isLowSurrogate()) {
        --end;
    }
    QStringView cut = QStringView(text).first(end);
    // Trimming follows the cut and is not made up for: "  abcd" with n = 4 is cut to "  ab" and
    // gives "ab".
    qsizetype first = 0;
    while (first < cut.size() && cut[first] == u' ') {
        ++first;
    }
    qsizetype last = cut.size();
    while (last > first && cut[last - 1] == u' ') {
        --last;
    }
    return cut.sliced(first, last - first).toString();
}

QString MakeListLabel(int number, int digits, const QString &name)
{
    // Widened first, because negating the smallest int would overflow.
    const qint64 value = number;
    const qint64 magnitude = value < 0 ? -value : value;
    QString label = QString::number(magnitude);
    if (label.size() < digits) {
        label.prepend(QString(digits - label.size(), u'0'));
    }
    // The sign goes on after the padding and is not counted in digits: -5 with 3 digits gives
    // "-005:".
    if (value < 0) {
        label.prepend(u'-');
    }
    label += u':';
    label += name;
    return label;
}

quint16 BytesToWord(quint8 low, quint8 high)
{
    return static_cast<quint16>(low | (high << 8));
}

} // namespace vz4
