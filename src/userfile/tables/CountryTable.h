#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "NameField.h"
#include "TableLayout.h"

#include <QString>

#include <array>

// Country record: name +0 (20 bytes read; +19 is also the king number's low
// byte), king number +19 (signed 16-bit), items +214..+223, owned cities
// +225..+304.
struct CountryRecord
{
    QString name;
    LoadedName loadedName; // the name field's bytes as loaded
    qint16 kingNo = 0;
    std::array<quint8, 10> items{};
    std::array<quint8, 80> ownedCities{};
};
using CountryArray = std::array<CountryRecord, Layout::kCountryCount>;

void ReadCountries(const FieldReader &reader, const EditionProfile &profile,
                   CountryArray &countries);
// Every record, named or not: name, king number, items, owned cities.
void StoreCountries(FieldWriter &writer, const EditionProfile &profile,
                    const CountryArray &countries);
