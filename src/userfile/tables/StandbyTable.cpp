/*
 * Loads the standby entries from a user file and stores them again, both through kStandbyLayout.
 */
#include "StandbyTable.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

// The fields take bytes 0 to 1, 2 to 3 and 4; an overlap in either edition would stop the build.
static_assert(FieldsApart(kStandbyLayout, Edition::Plain) &&
              FieldsApart(kStandbyLayout, Edition::Pk));

void ReadStandby(const FieldReader &file, const EditionProfile &profile, StandbyArray &standby)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kStandbyCount; ++i) {
        ReadLayoutRecord<kStandbyLayout>(reader, profile.recordPos(TableId::Standby, i),
                                         profile.edition, standby[i]);
    }
}

void StoreStandby(FieldWriter &writer, const EditionProfile &profile, const StandbyArray &standby)
{
    StoreLayoutTable<kStandbyLayout>(writer, profile, TableId::Standby, standby);
}

} // namespace vz4
