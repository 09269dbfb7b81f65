#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <QString>

#include <array>

namespace vz4 {

struct CountryRecord
{
    QString name;
    LoadedName loadedName; // the name field's bytes as loaded
    qint16 kingNo = 0;
    std::array<quint8, 10> items{};       // bit sets of culture items
    std::array<quint8, 80> ownedCities{}; // one slot per city
};
using CountryArray = std::array<CountryRecord, Layout::kCountryCount>;

// The king number follows the name: a 19- or 20-byte name read from the file
// ends at the king number, not at a 0 byte, and the king number is written
// after the name.
// clang-format off
inline constexpr auto kCountryLayout = MakeRecordLayout(
    RecordFields::name(NameWidth::kCountry, &CountryRecord::name, &CountryRecord::loadedName),
    RecordFields::s16(19, &CountryRecord::kingNo),
    RecordFields::u8Run(214, 10, &CountryRecord::items),
    RecordFields::u8Run(225, 80, &CountryRecord::ownedCities));
// clang-format on

void ReadCountries(const FieldReader &reader, const EditionProfile &profile,
                   CountryArray &countries);
// Every record, named or not: name, king number, items, owned cities.
void StoreCountries(FieldWriter &writer, const EditionProfile &profile,
                    const CountryArray &countries);

} // namespace vz4
