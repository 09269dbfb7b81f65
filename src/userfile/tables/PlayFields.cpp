/*
 * Moves the play date and play-country slots between the file and their structs through layouts
 * that hold absolute file offsets, which is why each call passes 0 as the record position.
 */
#include "PlayFields.h"

namespace vz4 {

static_assert(FieldsApart(kPlayDateLayout, Edition::Plain) &&
              FieldsApart(kPlayDateLayout, Edition::Pk));

void ReadPlayDate(const FieldReader &reader, const EditionProfile &profile, PlayDate &date)
{
    ReadLayoutRecord<kPlayDateLayout>(reader, 0, profile.edition, date);
}

void StorePlayDate(FieldWriter &writer, const EditionProfile &profile, const PlayDate &date)
{
    StoreLayoutRecord<kPlayDateLayout>(writer, 0, profile.edition, date);
}

void ReadPlayCountries(const FieldReader &reader, const EditionProfile &profile,
                       PlayCountrySlots &slotCodes)
{
    ReadLayoutRecord<kPlayCountryLayout>(reader, 0, profile.edition, slotCodes);
}

void StorePlayCountries(FieldWriter &writer, const EditionProfile &profile,
                        const PlayCountrySlots &slotCodes)
{
    StoreLayoutRecord<kPlayCountryLayout>(writer, 0, profile.edition, slotCodes);
    if (profile.isPk()) {
        // The PK edition keeps a second copy of each slot, which it never reads back.
        for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
            // Copy j lies j strides past the first: slot 2 goes to 897318 + 2 * 2601 = 902520,
            // with the same code as in the main run.
            writer.setU8(Layout::kPkPlayCountryCopyPos + Layout::kPkPlayCountryCopyStride * j,
                         slotCodes[size_t(j)]);
        }
    }
}

} // namespace vz4
