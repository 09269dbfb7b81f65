#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "NameField.h"
#include "TableLayout.h"

#include <QString>

#include <array>

// Troop-type record. The name is read from 16 bytes at +0 in both editions;
// the five bytes behind it start at +11 (plain) or +13 (PK).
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

namespace TroopTypeLayout {
// Offset of the category byte; attack, formation cost, movement and attack
// count follow it.
inline constexpr int fieldsOffset(Edition e) { return e == Edition::Pk ? 13 : 11; }
} // namespace TroopTypeLayout

void ReadTroopTypes(const FieldReader &reader, const EditionProfile &profile,
                    TroopTypeArray &troopTypes);
void StoreTroopTypes(FieldWriter &writer, const EditionProfile &profile,
                     const TroopTypeArray &troopTypes);
