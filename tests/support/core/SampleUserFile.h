#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vz4 {

// Synthetic user files of both editions, built byte by byte at explicit
// offsets. Nothing here uses the program's own readers, writers or text
// conversion, so tests can hold the program against an independent picture
// of the file.
namespace Sample {

enum class Edition { Plain, Pk };

// Where the builder puts every table.
struct Layout
{
    Edition edition = Edition::Plain;
    qint64 fileSize = 0;
    qint64 regionBase = 0;
    int regionStride = 20;
    qint64 itemBase = 0;
    int itemStride = 26;
    qint64 troopBase = 0;
    int troopStride = 0;
    int troopCount = 0;
    int troopFieldsOffset = 0; // category byte; attack, cost, movement, count follow
    qint64 generalBase = 0;
    int generalStride = 0;
    qint64 queenBase = 0;
    int queenStride = 28;
    qint64 cityBase = 0;
    int cityStride = 9298;
    qint64 standbyPatternPos = 0;
    qint64 standbyBase = 0; // pattern + 176
    qint64 countryBase = 0; // standby base + 825541
    int countryStride = 0;

    static Layout of(Edition edition);
};

struct SampleFile
{
    Layout layout;
    QByteArray bytes;
    // The names written, by record number; an empty text means the name field
    // starts with a 0 byte.
    QStringList regionNames;
    QStringList itemNames;
    QStringList troopTypeNames;
    QStringList countryNames;
    QStringList cityNames;
    QStringList generalNames;
    QStringList queenNames;

    bool writeTo(const QString &path) const;
};

// A complete user file. Every byte that is not a name, a chosen field or a
// marker comes from a pseudo-random pattern seeded by seed, so a stray write
// shows.
SampleFile makeSample(Edition edition, quint32 seed = 1);

// Small changes for edge cases.
void removeStandbyPattern(SampleFile &sample);     // the marker no longer occurs anywhere
void removeCityName(SampleFile &sample, int city); // city's name field starts with a 0 byte

// Raw little-endian access and Shift-JIS text, for fixtures and checks.
quint8 u8(const QByteArray &bytes, qint64 pos);
qint16 s16(const QByteArray &bytes, qint64 pos);
quint16 u16(const QByteArray &bytes, qint64 pos);
void putU8(QByteArray &bytes, qint64 pos, quint8 value);
void putS16(QByteArray &bytes, qint64 pos, qint16 value);
QByteArray sjis(const QString &text);
// The text of Shift-JIS bytes; nothing when they are not valid Shift-JIS.
std::optional<QString> fromSjis(const QByteArray &bytes);
// sjis(name) at pos, then one 0 byte.
void putName(QByteArray &bytes, qint64 pos, const QString &name);

} // namespace Sample

} // namespace vz4
