#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <QString>

#include <array>

namespace vz4 {

// Troop-type record. The name is read from 16 bytes in both editions; the
// five bytes behind it start at +11 (plain) or +13 (PK).
struct TroopTypeRecord
{
    QString name;
    LoadedName loadedName; // the name field's bytes as loaded
    quint8 category = 0;
    quint8 attack = 0;
    quint8 formationCost = 0;
    quint8 movement = 0;
    quint8 attackCount = 0;
};
// 24 slots; the plain edition uses 0 to 22 only.
using TroopTypeArray = std::array<TroopTypeRecord, Layout::kTroopTypeSlots>;

// A name has a room of 16 bytes in the plain edition: the 16 bytes read for it
// are the whole record, and a name read from the file without a 0 byte among
// them must not have its terminator put into the next record (behind the last
// one: into the first general's serial number).
// clang-format off
inline constexpr auto kTroopTypeLayout = MakeRecordLayout(
    RecordFields::name(NameWidth::kTroopType, 16, 17, &TroopTypeRecord::name,
                       &TroopTypeRecord::loadedName),
    RecordFields::u8(11, 13, &TroopTypeRecord::category),
    RecordFields::u8(12, 14, &TroopTypeRecord::attack),
    RecordFields::u8(13, 15, &TroopTypeRecord::formationCost),
    RecordFields::u8(14, 16, &TroopTypeRecord::movement),
    RecordFields::u8(15, 17, &TroopTypeRecord::attackCount));
// clang-format on

void ReadTroopTypes(const FieldReader &reader, const EditionProfile &profile,
                    TroopTypeArray &troopTypes);
void StoreTroopTypes(FieldWriter &writer, const EditionProfile &profile,
                     const TroopTypeArray &troopTypes);

} // namespace vz4
