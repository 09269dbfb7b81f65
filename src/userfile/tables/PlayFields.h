#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "TableLayout.h"

#include <array>

struct PlayDate
{
    qint16 year = 0;    // offset 58
    quint8 season = 0;  // offset 60
};
using PlayCountrySlots = std::array<quint8, Layout::kPlayCountrySlots>; // offsets 64..71

void ReadPlayDate(const FieldReader &reader, PlayDate &date);
void StorePlayDate(FieldWriter &writer, const PlayDate &date);
void ReadPlayCountries(const FieldReader &reader, PlayCountrySlots &slots);
// Offsets 64..71, and in the PK edition the copy at 897318 + 2601 * j.
void StorePlayCountries(FieldWriter &writer, const EditionProfile &profile,
                        const PlayCountrySlots &slots);
