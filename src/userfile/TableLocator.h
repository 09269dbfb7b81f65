#pragma once

#include "userfile/EditionProfile.h"

#include <QByteArrayView>
#include <QString>

namespace vz4 {

// PK when the file name ends in ".vzp" (in any case: "User1.VZP" too), else
// plain. Only the name counts, never a folder of the path.
Edition DetectEdition(const QString &path);

// The tables at fixed places (regions, item names, troop types, generals,
// queens) of the edition; the searched tables are not valid.
EditionProfile FixedTables(Edition edition);

// Fixed bases and strides for the edition, the city anchor search and the
// standby pattern search over the bytes of one read of the file (at most five
// searches). A table whose base could not be found is marked not valid.
EditionProfile LocateTables(QByteArrayView bytes, Edition edition);

// True when every byte that the program reads or writes for the valid tables
// (and the fixed play fields, and in PK the play-country copies) lies inside
// a file of fileSize bytes.
bool ProfileFitsFile(const EditionProfile &profile, qint64 fileSize);

// True when every byte of the tables at fixed places (regions, item names,
// troop types, generals, queens), of the play fields and, in PK, of the
// play-country copies lies inside a file of fileSize bytes.
bool FixedFieldsFitFile(const EditionProfile &profile, qint64 fileSize);

// False when none of the searches found what it looks for (no city name, no
// standby marker: the bytes hold no user file's tables), or when a table
// placed by a search would begin before the file's first byte (a city name
// found too early for the city table).
bool TablesFound(const EditionProfile &profile);

// False when two valid tables share a byte that the program reads or writes
// (the play fields and, in PK, the play-country copies count as well), or when
// a searched table lies out of the order of the game's file: the city and
// standby tables behind the queens, the country table behind both. A search
// that finds its name in the wrong place ("ロンドン" given to a general, a
// copy of the standby marker) puts its table on top of another one.
bool TablesApart(const EditionProfile &profile);

// The 12 bytes of the standby marker: FF FF FF FF 64 64 64 64 FF FF FF FF.
QByteArrayView StandbyPattern();

} // namespace vz4
