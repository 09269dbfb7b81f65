#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 as Windows defines it: the double-byte table comes from the
// platform's "windows-31j" converter; the five single bytes that Windows maps
// and the converter refuses (0x80, 0xA0, 0xFD, 0xFE, 0xFF) are added here.
namespace Cp932 {

QString decode(QByteArrayView bytes);

// A character that code page 932 cannot represent becomes "?" (0x3F).
QByteArray encode(QStringView text);

} // namespace Cp932
