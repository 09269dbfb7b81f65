#include "TableLayout.h"

#include "NameField.h"
#include "tables/CityTable.h"
#include "tables/CountryTable.h"
#include "tables/GeneralTable.h"
#include "tables/QueenTable.h"
#include "tables/RegionTable.h"
#include "tables/StandbyTable.h"
#include "tables/TroopTypeTable.h"

RecordSpan Layout::recordSpan(TableId id, Edition edition)
{
    switch (id) {
    case TableId::Regions:
        return SpanOf(kRegionLayout, edition);
    case TableId::ItemNames:
        return {0, NameWidth::kItem}; // the name only, never written
    case TableId::TroopTypes:
        return SpanOf(kTroopTypeLayout, edition);
    case TableId::Generals:
        return SpanOf(kGeneralLayout, edition);
    case TableId::Queens:
        return SpanOf(kQueenLayout, edition);
    case TableId::Cities:
        return SpanOf(kCityLayout, edition);
    case TableId::Standby:
        return SpanOf(kStandbyLayout, edition);
    case TableId::Countries:
        return SpanOf(kCountryLayout, edition);
    }
    return {};
}
