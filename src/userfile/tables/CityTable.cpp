/*
 * Moves the cities between the file and the model, with kCityLayout driving both directions, so a
 * changed offset there affects reading and storing alike.
 */
#include "CityTable.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

static_assert(FieldsApart(kCityLayout, Edition::Plain) && FieldsApart(kCityLayout, Edition::Pk));

void ReadCities(const FieldReader &file, const EditionProfile &profile, CityArray &cities)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kCityCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Cities, i);
        CityRecord &c = cities[i];
        // The name is stored even when empty; only the remaining fields of an absent city keep
        // their values.
        ReadLayoutName<kCityLayout>(reader, p, c);
        if (c.name.isEmpty()) {
            continue; // an absent city keeps what the model holds
        }
        c.cityNo = quint8(i);
        ReadLayoutFields<kCityLayout>(reader, p, profile.edition, c);
    }
}

void StoreCities(FieldWriter &writer, const EditionProfile &profile, const CityArray &cities)
{
    StoreLayoutTable<kCityLayout>(writer, profile, TableId::Cities, cities);
}

} // namespace vz4
