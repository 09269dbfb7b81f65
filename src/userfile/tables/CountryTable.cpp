#include "CountryTable.h"

static_assert(FieldsApart(kCountryLayout, Edition::Plain) &&
              FieldsApart(kCountryLayout, Edition::Pk));

void ReadCountries(const FieldReader &file, const EditionProfile &profile, CountryArray &countries)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kCountryCount; ++i) {
        ReadLayoutRecord<kCountryLayout>(reader, profile.recordPos(TableId::Countries, i),
                                         profile.edition, countries[i]);
    }
}

void StoreCountries(FieldWriter &writer, const EditionProfile &profile,
                    const CountryArray &countries)
{
    const int room = NameRoom(kCountryLayout.name.width, profile.table(TableId::Countries).stride);
    for (int i = 0; i < Layout::kCountryCount; ++i) {
        StoreLayoutRecord<kCountryLayout>(writer, profile.recordPos(TableId::Countries, i),
                                          profile.edition, room, countries[i]);
    }
}
