#include "TableLayout.h"

RecordSpan Layout::recordSpan(TableId id, Edition edition)
{
    const bool pk = edition == Edition::Pk;
    switch (id) {
    case TableId::Regions:
        return {0, 17}; // name (16 read), culture sphere at +16
    case TableId::ItemNames:
        return {0, 22}; // name only, never written
    case TableId::TroopTypes:
        return pk ? RecordSpan{0, 18} : RecordSpan{0, 16}; // attack count is the last byte
    case TableId::Generals:
        return pk ? RecordSpan{-4, 53} : RecordSpan{-4, 51}; // serial number at -4
    case TableId::Queens:
        return {-2, 26}; // serial number at -2, marriage year at +24
    case TableId::Cities:
        return {0, 287}; // member general slots end at +287
    case TableId::Standby:
        return {0, 5}; // general number, year, city
    case TableId::Countries:
        return {0, 305}; // owned-city slots end at +305
    }
    return {};
}
