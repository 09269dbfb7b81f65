/*
 * Fills a RegionArray from a user file and writes it back, both by walking kRegionLayout, so the
 * two directions agree on where each field lies.
 */
#include "RegionTable.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

static_assert(FieldsApart(kRegionLayout, Edition::Plain) &&
              FieldsApart(kRegionLayout, Edition::Pk));

void ReadRegions(const FieldReader &file, const EditionProfile &profile, RegionArray &regions)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kRegionCount; ++i) {
        RegionRecord &r = regions[i];
        // Taken from the loop index, since the layout describes no such field.
        r.regionNo = quint8(i);
        ReadLayoutRecord<kRegionLayout>(reader, profile.recordPos(TableId::Regions, i),
                                        profile.edition, r);
    }
}

void StoreRegions(FieldWriter &writer, const EditionProfile &profile, const RegionArray &regions)
{
    StoreLayoutTable<kRegionLayout>(writer, profile, TableId::Regions, regions);
}

} // namespace vz4
