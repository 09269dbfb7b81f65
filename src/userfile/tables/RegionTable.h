#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "NameField.h"
#include "TableLayout.h"

#include <QString>

#include <array>

// Region record: name field +0 (16 bytes read), culture sphere code +16.
struct RegionRecord
{
    QString name;
    LoadedName loadedName;    // the name field's bytes as loaded
    quint8 regionNo = 0;      // the record's number; never written
    quint8 cultureSphere = 0; // +16
};
using RegionArray = std::array<RegionRecord, Layout::kRegionCount>;

void ReadRegions(const FieldReader &reader, const EditionProfile &profile, RegionArray &regions);
// Every record: name, then the culture sphere byte.
void StoreRegions(FieldWriter &writer, const EditionProfile &profile, const RegionArray &regions);
