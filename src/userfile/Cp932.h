#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vz4 {

// Code page 932 as Windows converts it, through the engine's own table
// (Cp932Table.inc): the same on every platform, with no converter needed.
namespace Cp932 {

// A lead byte without a valid second byte becomes U+FFFD and the byte behind
// it is read on its own; a lead/trail pair without a character becomes one
// U+FFFD.
QString decode(QByteArrayView bytes);
// The same for the text before the first 0 byte (all of it when there is none).
QString decodeUntilNul(QByteArrayView bytes);
// The same into out, which has room for bytes.size() characters (no byte
// yields more than one); the number of characters written.
qsizetype decodeUntilNulInto(QByteArrayView bytes, char16_t *out);
// Whether decode(bytes) == text, without making the decoded string.
bool decodesTo(QByteArrayView bytes, QStringView text);

// A character that code page 932 cannot represent becomes "?" (0x3F). As in
// Windows, the JIS forms U+301C, U+2016, U+2212, U+00A2, U+00A3 and U+00AC
// become the codes of their full-width twins, which decode to those twins:
// decode(encode(text)) == text tells whether the bytes hold text exactly.
QByteArray encode(QStringView text);

} // namespace Cp932

} // namespace vz4
