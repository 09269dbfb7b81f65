#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <array>

namespace vz4 {

// Standby entry, 5 bytes, without a name.
struct StandbyRecord
{
    qint16 generalNo = -1; // an entry no file gave names no general
    qint16 appearanceYear = 0;
    quint8 appearanceCity = 0;
};
using StandbyArray = std::array<StandbyRecord, Layout::kStandbyCount>;

// clang-format off
inline constexpr auto kStandbyLayout = MakeRecordLayout(
    NameSlot<StandbyRecord>{},
    RecordFields::readOnly(RecordFields::s16(0, &StandbyRecord::generalNo)), // never written
    RecordFields::s16(2, &StandbyRecord::appearanceYear),
    RecordFields::u8(4, &StandbyRecord::appearanceCity));
// clang-format on

void ReadStandby(const FieldReader &reader, const EditionProfile &profile, StandbyArray &standby);
// Year and city of every entry.
void StoreStandby(FieldWriter &writer, const EditionProfile &profile, const StandbyArray &standby);

} // namespace vz4
