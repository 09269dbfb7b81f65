/*
 * Moves the countries between the file and the model through kCountryLayout, which serves reading
 * and storing alike.
 */
#include "CountryTable.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

static_assert(FieldsApart(kCountryLayout, Edition::Plain) &&
              FieldsApart(kCountryLayout, Edition::Pk));

void ReadCountries(const FieldReader &file, const EditionProfile &profile, CountryArray &countries)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kCountryCount; ++i) {
        // Unlike the cities, a country is read whole without a look at its name, so an unnamed
        // record also replaces the model's values.
        ReadLayoutRecord<kCountryLayout>(reader, profile.recordPos(TableId::Countries, i),
                                         profile.edition, countries[i]);
    }
}

void StoreCountries(FieldWriter &writer, const EditionProfile &profile,
                    const CountryArray &countries)
{
    StoreLayoutTable<kCountryLayout>(writer, profile, TableId::Countries, countries);
}

} // namespace vz4
