#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "NameField.h"
#include "TableLayout.h"

#include <QString>

#include <array>

struct CityRecord
{
    QString name;                          // +0, 20 bytes read; empty = absent city
    LoadedName loadedName;                 // the name field's bytes as loaded
    quint8 cityNo = 0;                     // the record's number; never written
    quint8 ownerCountry = 0;               // +21
    quint8 scale = 0;                      // +22
    qint16 defence = 0;                    // +23
    qint32 money = 0;                      // +25, unsigned 16-bit in the file
    qint32 food = 0;                       // +27
    qint32 soldiers = 0;                   // +29
    qint16 posX = 0;                       // +95, read only
    qint16 posY = 0;                       // +97, read only
    quint8 cultureSphere = 0;              // +99
    std::array<quint8, 10> cultureLevel{}; // +100..+109
    std::array<quint8, 3> recruitable{};   // +120..+122, bit sets of troop types
    // Slots 0 to 74 from +137; 75 to 99 exist only in the model.
    std::array<qint16, 100> memberGeneral{};
};
using CityArray = std::array<CityRecord, Layout::kCityCount>;

namespace CityLayout {
inline constexpr int kMemberSlots = 75;
}

// Only cities with a non-empty name are read; the others keep the model's values.
void ReadCities(const FieldReader &reader, const EditionProfile &profile, CityArray &cities);
// Only named cities are written; coordinates never.
void StoreCities(FieldWriter &writer, const EditionProfile &profile, const CityArray &cities);
