#pragma once

#include "userfile/EditionProfile.h"

namespace vz4 {

// The bytes of one record that this program reads or writes, relative to the
// record's name field: [low, high). A file must hold every such byte of every
// record of each valid table, or it is refused as a whole.
struct RecordSpan
{
    int low = 0;
    int high = 0;
};

namespace Layout {

// Fixed single fields, the same in both editions.
inline constexpr qint64 kPlayYearPos = 58;    // signed 16-bit
inline constexpr qint64 kPlaySeasonPos = 60;  // unsigned 8-bit
inline constexpr qint64 kPlayCountryPos = 64; // 8 bytes, slot j at 64 + j
inline constexpr int kPlayCountrySlots = 8;
// PK only, written but never read: slot j again at 897318 + 2601 * j.
inline constexpr qint64 kPkPlayCountryCopyPos = 897318;
inline constexpr qint64 kPkPlayCountryCopyStride = 2601;

inline constexpr int kRegionCount = 56;
inline constexpr int kItemNameCount = 80;
inline constexpr int kTroopTypeCountPlain = 23;
inline constexpr int kTroopTypeCountPk = 24;
inline constexpr int kTroopTypeSlots = 24; // model array size
inline constexpr int kGeneralCount = 500;
inline constexpr int kQueenCount = 200;
inline constexpr int kCityCount = 80;
inline constexpr int kStandbyCount = 100;
inline constexpr int kCountryCount = 80;

inline constexpr int troopTypeCount(Edition e)
{
    return e == Edition::Pk ? kTroopTypeCountPk : kTroopTypeCountPlain;
}

// Touched bytes of one record of each table.
RecordSpan recordSpan(TableId id, Edition edition);

} // namespace Layout

} // namespace vz4
