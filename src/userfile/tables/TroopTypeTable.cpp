/*
 * Loads the troop types of a user file and stores them again through kTroopTypeLayout, whose field
 * positions differ between the editions.
 */
#include "TroopTypeTable.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

static_assert(FieldsApart(kTroopTypeLayout, Edition::Plain) &&
              FieldsApart(kTroopTypeLayout, Edition::Pk));

void ReadTroopTypes(const FieldReader &file, const EditionProfile &profile,
                    TroopTypeArray &troopTypes)
{
    const LocalFieldReader reader(file);
    // The array has 24 slots in both editions; this loop leaves slot 23 alone when the edition
    // counts 23.
    const int count = Layout::troopTypeCount(profile.edition);
    for (int i = 0; i < count; ++i) {
        ReadLayoutRecord<kTroopTypeLayout>(reader, profile.recordPos(TableId::TroopTypes, i),
                                           profile.edition, troopTypes[i]);
    }
}

void StoreTroopTypes(FieldWriter &writer, const EditionProfile &profile,
                     const TroopTypeArray &troopTypes)
{
    StoreLayoutTable<kTroopTypeLayout>(writer, profile, TableId::TroopTypes, troopTypes);
}

} // namespace vz4
