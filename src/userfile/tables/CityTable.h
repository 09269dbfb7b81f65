#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <QString>

#include <array>

namespace vz4 {

struct CityRecord
{
    QString name;          // empty = absent city
    LoadedName loadedName; // the name field's bytes as loaded
    quint8 cityNo = 0;     // the record's number; never written
    quint8 ownerCountry = 0;
    quint8 scale = 0;
    qint16 defence = 0;
    qint32 money = 0; // unsigned 16-bit in the file
    qint32 food = 0;
    qint32 soldiers = 0;
    qint16 posX = 0; // read only
    qint16 posY = 0; // read only
    quint8 cultureSphere = 0;
    std::array<quint8, 10> cultureLevel{};
    std::array<quint8, 3> recruitable{}; // bit sets of troop types
    // Slots 0 to 74 are in the file; 75 to 99 exist only in the model.
    std::array<qint16, 100> memberGeneral{};
};
using CityArray = std::array<CityRecord, Layout::kCityCount>;

namespace CityLayout {
inline constexpr int kMemberSlots = 75;
}

// clang-format off
inline constexpr auto kCityLayout = MakeRecordLayout(
    RecordFields::name(NameWidth::kCity, &CityRecord::name, &CityRecord::loadedName),
    RecordFields::u8(21, &CityRecord::ownerCountry),
    RecordFields::u8(22, &CityRecord::scale),
    RecordFields::s16(23, &CityRecord::defence),
    RecordFields::u16(25, &CityRecord::money),
    RecordFields::u16(27, &CityRecord::food),
    RecordFields::u16(29, &CityRecord::soldiers),
    RecordFields::readOnly(RecordFields::s16(95, &CityRecord::posX)),
    RecordFields::readOnly(RecordFields::s16(97, &CityRecord::posY)),
    RecordFields::u8(99, &CityRecord::cultureSphere),
    RecordFields::u8Run(100, 10, &CityRecord::cultureLevel),
    RecordFields::u8Run(120, 3, &CityRecord::recruitable),
    RecordFields::s16Run(137, CityLayout::kMemberSlots, &CityRecord::memberGeneral));
// clang-format on

// Only cities with a non-empty name are read; the others keep the model's values.
void ReadCities(const FieldReader &reader, const EditionProfile &profile, CityArray &cities);
// Only named cities are written; coordinates never.
void StoreCities(FieldWriter &writer, const EditionProfile &profile, const CityArray &cities);

} // namespace vz4
