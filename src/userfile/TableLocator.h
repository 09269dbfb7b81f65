#pragma once

#include "EditionProfile.h"

#include <QByteArrayView>
#include <QString>

// PK when the path contains ".vzp" anywhere (case-sensitive), else plain.
Edition DetectEdition(const QString &path);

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

// The 12 bytes of the standby marker: FF FF FF FF 64 64 64 64 FF FF FF FF.
QByteArrayView StandbyPattern();
