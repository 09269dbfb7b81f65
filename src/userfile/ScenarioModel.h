#pragma once

#include "tables/CityTable.h"
#include "tables/CountryTable.h"
#include "tables/GeneralTable.h"
#include "tables/ItemNameTable.h"
#include "tables/PlayFields.h"
#include "tables/QueenTable.h"
#include "tables/RegionTable.h"
#include "tables/StandbyTable.h"
#include "tables/TroopTypeTable.h"

namespace vz4 {

// Every table loaded from one user file, indexed by record number. A load
// replaces it as a whole; the pages edit it; a store writes parts of it back.
struct ScenarioModel
{
    RegionArray regions;
    ItemNameTable itemNames;
    TroopTypeArray troopTypes;
    CountryArray countries;
    CityArray cities;
    GeneralArray generals;
    StandbyArray standby;
    QueenArray queens;
    PlayDate playDate;
    PlayCountrySlots playCountries{};
};

} // namespace vz4
