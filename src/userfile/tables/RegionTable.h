#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <QString>

#include <array>

namespace vz4 {

struct RegionRecord
{
    QString name;
    LoadedName loadedName;    // the name field's bytes as loaded
    quint8 regionNo = 0;      // the record's number; never written
    quint8 cultureSphere = 0; // code of the culture sphere
};
using RegionArray = std::array<RegionRecord, Layout::kRegionCount>;

// clang-format off
inline constexpr auto kRegionLayout = MakeRecordLayout(
    RecordFields::name(NameWidth::kRegion, &RegionRecord::name, &RegionRecord::loadedName),
    RecordFields::u8(16, &RegionRecord::cultureSphere));
// clang-format on

void ReadRegions(const FieldReader &reader, const EditionProfile &profile, RegionArray &regions);
// Every record: name, then the culture sphere byte.
void StoreRegions(FieldWriter &writer, const EditionProfile &profile, const RegionArray &regions);

} // namespace vz4
