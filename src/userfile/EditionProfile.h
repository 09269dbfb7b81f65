#pragma once

#include "userfile/Edition.h"

#include <QtGlobal>

#include <array>

namespace vz4 {

// The tables of a user file, numbered as the profile holds them. Play date
// and play countries are single fields at fixed offsets and have no entry
// here. The registry of the model's parts (TableRegistry.h) gives each table
// its write target.
enum class TableId { Regions, ItemNames, TroopTypes, Generals, Queens, Cities, Standby, Countries };
inline constexpr int kTableCount = 8;

// Where one table lies in the file: record i's name field (standby table:
// entry i's first byte) is at base + i * stride.
struct TableLocation
{
    qint64 base = 0;
    int stride = 0;
    int records = 0;
    bool valid = false; // false: never read or written
};

// The positions of every table of one loaded file. Built by LocateTables for
// each load; nothing else computes file positions.
struct EditionProfile
{
    Edition edition = Edition::Plain;
    std::array<TableLocation, kTableCount> tables{};
    bool cityAnchorFound = false;     // "ロンドン" (or, PK only, a fallback) found
    bool standbyPatternFound = false; // the 12-byte standby marker found

    bool isPk() const { return edition == Edition::Pk; }
    const TableLocation &table(TableId id) const { return tables[static_cast<int>(id)]; }
    TableLocation &table(TableId id) { return tables[static_cast<int>(id)]; }
    bool isValid(TableId id) const { return table(id).valid; }
    // Position of record i's name field (standby: entry i's first byte).
    qint64 recordPos(TableId id, int i) const
    {
        const TableLocation &t = table(id);
        return t.base + qint64(i) * t.stride;
    }
};

} // namespace vz4
