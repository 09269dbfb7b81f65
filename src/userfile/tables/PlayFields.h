#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <array>
#include <cstddef>

namespace vz4 {

// The play date and the play countries lie at fixed offsets near the start of
// the file, the same in both editions. Each is one record, at offset 0, and
// its layout gives its fields' offsets in the file.
struct PlayDate
{
    qint16 year = 0;   // offset 58
    quint8 season = 0; // offset 60
};

// The eight play-country slots, offsets 64..71.
struct PlayCountrySlots
{
    std::array<quint8, Layout::kPlayCountrySlots> codes{};

    quint8 &operator[](std::size_t j) { return codes[j]; }
    quint8 operator[](std::size_t j) const { return codes[j]; }
    bool operator==(const PlayCountrySlots &) const = default;
};

// clang-format off
inline constexpr auto kPlayDateLayout = MakeRecordLayout(
    NameSlot<PlayDate>{},
    RecordFields::s16(Layout::kPlayYearPos, &PlayDate::year),
    RecordFields::u8(Layout::kPlaySeasonPos, &PlayDate::season));

inline constexpr auto kPlayCountryLayout = MakeRecordLayout(
    NameSlot<PlayCountrySlots>{},
    RecordFields::u8Run(Layout::kPlayCountryPos, Layout::kPlayCountrySlots,
                        &PlayCountrySlots::codes));
// clang-format on

void ReadPlayDate(const FieldReader &reader, const EditionProfile &profile, PlayDate &date);
void StorePlayDate(FieldWriter &writer, const EditionProfile &profile, const PlayDate &date);
void ReadPlayCountries(const FieldReader &reader, const EditionProfile &profile,
                       PlayCountrySlots &slots);
// Offsets 64..71, and in the PK edition the copy at 897318 + 2601 * j.
void StorePlayCountries(FieldWriter &writer, const EditionProfile &profile,
                        const PlayCountrySlots &slots);

} // namespace vz4
