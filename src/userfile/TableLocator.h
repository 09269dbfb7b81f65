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

// The 12 bytes of the standby marker: FF FF FF FF 64 64 64 64 FF FF FF FF.
QByteArrayView StandbyPattern();
