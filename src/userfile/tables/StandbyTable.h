#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "TableLayout.h"

#include <array>

// Standby entry, 5 bytes: general number +0 (never written), appearance year
// +2, appearance city +4.
struct StandbyRecord
{
    qint16 generalNo = -1; // an entry no file gave names no general
    qint16 appearanceYear = 0;
    quint8 appearanceCity = 0;
};
using StandbyArray = std::array<StandbyRecord, Layout::kStandbyCount>;

void ReadStandby(const FieldReader &reader, const EditionProfile &profile, StandbyArray &standby);
// Year and city of every entry.
void StoreStandby(FieldWriter &writer, const EditionProfile &profile, const StandbyArray &standby);
