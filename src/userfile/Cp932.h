#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 as Windows defines it: the double-byte table comes from the
// platform's "windows-31j" converter; the five single bytes that Windows maps
// and the converter refuses (0x80, 0xA0, 0xFD, 0xFE, 0xFF) are added here, and
// so are the controls 0x1A, 0x1C and 0x7F, which the converter rotates.
namespace Cp932 {

// False when the platform has no "windows-31j" converter; names can then be
// neither read nor written, and no file should be loaded.
bool isAvailable();

QString decode(QByteArrayView bytes);
// The same for the text before the first 0 byte (all of it when there is none).
QString decodeUntilNul(QByteArrayView bytes);

// A character that code page 932 cannot represent becomes "?" (0x3F).
QByteArray encode(QStringView text);

} // namespace Cp932
