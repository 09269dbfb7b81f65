#include "CountryTable.h"

#include "NameField.h"
#include "RecordName.h"

namespace {
constexpr int kKingPos = 19;
constexpr int kItemsPos = 214;
constexpr int kOwnedCitiesPos = 225;
} // namespace

void ReadCountries(const FieldReader &file, const EditionProfile &profile,
                   CountryArray &countries)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kCountryCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Countries, i);
        CountryRecord &c = countries[i];
        ReadRecordName(reader, p, NameWidth::kCountry, c.name, c.loadedName);
        c.kingNo = reader.s16(p + kKingPos);
        reader.u8Run(p + kItemsPos, c.items.data(), c.items.size());
        reader.u8Run(p + kOwnedCitiesPos, c.ownedCities.data(), c.ownedCities.size());
    }
}

void StoreCountries(FieldWriter &writer, const EditionProfile &profile,
                    const CountryArray &countries)
{
    const int room = NameRoom(NameWidth::kCountry, profile.table(TableId::Countries).stride);
    for (int i = 0; i < Layout::kCountryCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Countries, i);
        const CountryRecord &c = countries[i];
        // The king number follows the name: a 19- or 20-byte name read from
        // the file ends at the king number, not at a 0 byte.
        WriteRecordName(writer, p, c.name, c.loadedName, room);
        writer.setS16(p + kKingPos, c.kingNo);
        for (int n = 0; n < int(c.items.size()); ++n) {
            writer.setU8(p + kItemsPos + n, c.items[n]);
        }
        for (int j = 0; j < int(c.ownedCities.size()); ++j) {
            writer.setU8(p + kOwnedCitiesPos + j, c.ownedCities[j]);
        }
    }
}
