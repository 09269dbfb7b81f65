#include "PlayFields.h"

void ReadPlayDate(const FieldReader &reader, PlayDate &date)
{
    date.year = reader.s16(Layout::kPlayYearPos);
    date.season = reader.u8(Layout::kPlaySeasonPos);
}

void StorePlayDate(FieldWriter &writer, const PlayDate &date)
{
    writer.setS16(Layout::kPlayYearPos, date.year);
    writer.setU8(Layout::kPlaySeasonPos, date.season);
}

void ReadPlayCountries(const FieldReader &reader, PlayCountrySlots &slotCodes)
{
    for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
        slotCodes[j] = reader.u8(Layout::kPlayCountryPos + j);
    }
}

void StorePlayCountries(FieldWriter &writer, const EditionProfile &profile,
                        const PlayCountrySlots &slotCodes)
{
    for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
        writer.setU8(Layout::kPlayCountryPos + j, slotCodes[j]);
    }
    if (profile.isPk()) {
        // The PK edition keeps a second copy of each slot, which it never reads back.
        for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
            writer.setU8(Layout::kPkPlayCountryCopyPos + Layout::kPkPlayCountryCopyStride * j,
                         slotCodes[j]);
        }
    }
}
