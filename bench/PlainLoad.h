#pragma once

// The floor of an engine load: the same file read, the same tables located,
// and the same fields decoded the plainest way into plain structs, each name's
// text and its bytes as loaded into fixed arrays, every other field into a
// number. The record layouts give the offsets (the same fields as a load
// reads); the bounds are checked once per table instead of once per field.

#include "userfile/Cp932.h"
#include "userfile/ScenarioModel.h"
#include "userfile/TableLocator.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstring>
#include <tuple>
#include <utility>

namespace vz4 {

namespace PlainLoad {

inline constexpr int kNameChars = 22; // the widest name field read

struct Name
{
    std::array<char16_t, kNameChars> text;
    std::array<char, kNameChars> bytes;
    quint8 length;
};

// How many numbers a record of layout L holds: one per field, count per run.
template <const auto &L> constexpr int valueCount()
{
    return std::apply([](const auto &...field) { return (0 + ... + field.count); }, L.fields);
}

template <const auto &L> struct Record
{
    Name name;
    std::array<qint32, valueCount<L>()> values;
};

struct Model
{
    std::array<Record<kRegionLayout>, Layout::kRegionCount> regions;
    std::array<Name, Layout::kItemNameCount> itemNames;
    std::array<Record<kTroopTypeLayout>, Layout::kTroopTypeSlots> troopTypes;
    std::array<Record<kCountryLayout>, Layout::kCountryCount> countries;
    std::array<Record<kCityLayout>, Layout::kCityCount> cities;
    std::array<Record<kGeneralLayout>, Layout::kGeneralCount> generals;
    std::array<Record<kStandbyLayout>, Layout::kStandbyCount> standby;
    std::array<Record<kQueenLayout>, Layout::kQueenCount> queens;
    qint16 year;
    quint8 season;
    std::array<quint8, Layout::kPlayCountrySlots> playCountries;
};

inline void decodeName(const char *p, int width, Name &name)
{
    std::memcpy(name.bytes.data(), p, size_t(width));
    name.length = quint8(Cp932::decodeUntilNulInto(QByteArrayView(p, width), name.text.data()));
}

inline qint32 valueAt(FieldType type, const char *p)
{
    switch (type) {
    case FieldType::U8:
        return quint8(*p);
    case FieldType::S16:
        return qFromLittleEndian<qint16>(p);
    case FieldType::U16:
        return qFromLittleEndian<quint16>(p);
    }
    return 0;
}

template <const auto &L, std::size_t I>
inline qint32 *decodeField(const char *record, Edition e, qint32 *out)
{
    constexpr const auto &f = std::get<I>(L.fields);
    if (f.isIn(e)) {
        const char *p = record + f.pos(e);
        for (int k = 0; k < f.count; ++k) {
            out[k] = valueAt(f.type, p + k * FieldTypeWidth(f.type));
        }
    }
    return out + f.count;
}

template <const auto &L, std::size_t... I>
inline void decodeFields(const char *record, Edition e, qint32 *out, std::index_sequence<I...>)
{
    ((out = decodeField<L, I>(record, e, out)), ...);
}

// Whether every byte the records of the table touch lies inside the file.
inline bool tableInside(const EditionProfile &profile, TableId id, int count, qint64 size)
{
    const TableLocation &t = profile.table(id);
    const RecordSpan span = Layout::recordSpan(id, profile.edition);
    const qint64 low = t.base + span.low;
    const qint64 high = t.base + qint64(count - 1) * t.stride + span.high;
    return t.valid && low >= 0 && high <= size;
}

// Decodes count records of the table; with skipUnnamed a record whose name is
// empty keeps what it held (an absent city).
template <const auto &L, std::size_t N>
bool decodeTable(const QByteArray &bytes, const EditionProfile &profile, TableId id, int count,
                 std::array<Record<L>, N> &records, bool skipUnnamed = false)
{
    if (!tableInside(profile, id, count, bytes.size())) {
        return false;
    }
    constexpr std::size_t fields = std::tuple_size_v<std::decay_t<decltype(L.fields)>>;
    for (int i = 0; i < count; ++i) {
        const char *p = bytes.constData() + profile.recordPos(id, i);
        Record<L> &r = records[size_t(i)];
        if constexpr (L.name.exists()) {
            decodeName(p, L.name.width, r.name);
            if (skipUnnamed && r.name.length == 0) {
                continue;
            }
        }
        decodeFields<L>(p, profile.edition, r.values.data(), std::make_index_sequence<fields>{});
    }
    return true;
}

// The whole load: false when the file cannot be read or a table lies outside it.
inline bool load(const QString &path, QByteArray &bytes, Model &m)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    bytes = QByteArray(qsizetype(file.size()), Qt::Uninitialized);
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    const EditionProfile profile = LocateTables(bytes, DetectEdition(path));
    if (bytes.size() < Layout::kPlayCountryPos + Layout::kPlayCountrySlots) {
        return false;
    }
    m.year = qFromLittleEndian<qint16>(bytes.constData() + Layout::kPlayYearPos);
    m.season = quint8(bytes.at(Layout::kPlaySeasonPos));
    std::memcpy(m.playCountries.data(), bytes.constData() + Layout::kPlayCountryPos,
                m.playCountries.size());
    if (!tableInside(profile, TableId::ItemNames, Layout::kItemNameCount, bytes.size())) {
        return false;
    }
    for (int i = 0; i < Layout::kItemNameCount; ++i) {
        decodeName(bytes.constData() + profile.recordPos(TableId::ItemNames, i), NameWidth::kItem,
                   m.itemNames[size_t(i)]);
    }
    const Edition e = profile.edition;
    return decodeTable(bytes, profile, TableId::Regions, Layout::kRegionCount, m.regions) &&
           decodeTable(bytes, profile, TableId::TroopTypes, Layout::troopTypeCount(e),
                       m.troopTypes) &&
           decodeTable(bytes, profile, TableId::Countries, Layout::kCountryCount, m.countries) &&
           decodeTable(bytes, profile, TableId::Cities, Layout::kCityCount, m.cities, true) &&
           decodeTable(bytes, profile, TableId::Generals, Layout::kGeneralCount, m.generals) &&
           decodeTable(bytes, profile, TableId::Standby, Layout::kStandbyCount, m.standby) &&
           decodeTable(bytes, profile, TableId::Queens, Layout::kQueenCount, m.queens);
}

} // namespace PlainLoad

} // namespace vz4
