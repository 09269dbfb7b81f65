#pragma once

#include "EditionProfile.h"
#include "ScenarioModel.h"
#include "WriteTargets.h"

#include <QByteArray>
#include <QString>

// Why a load or store of a user file did not happen. Every failure leaves
// the file on disk exactly as it was (VerifyFailed aside, which is found
// after the new bytes are in place and means they did not read back).
enum class FileErrorKind {
    None,
    Missing,       // no file at the path
    CannotOpen,    // exists, but cannot be opened for reading
    CannotRead,    // opened, but reading failed
    TooShort,      // a table lies (partly) outside the file
    NotWritable,   // the user may not write the file
    ChangedOnDisk, // the file's bytes differ from those of the last load
    StrayWrite,    // a store step would write outside the file (a program fault)
    TablesMoved,   // the next load would find a searched table somewhere else
    WriteFailed,   // writing the new bytes beside the file failed
    ReplaceFailed, // putting the new bytes in place of the file failed
    VerifyFailed,  // the file does not read back as written
};

struct FileError
{
    FileErrorKind kind = FileErrorKind::None;
    QString detail; // the system's reason, when there is one

    bool ok() const { return kind == FileErrorKind::None; }
    // The text shown to the user.
    QString message() const;
};

// One load of a user file: the profile, the model, and the bytes as read,
// which a later store compares with the file on disk.
struct LoadedUserFile
{
    QString path;
    EditionProfile profile;
    ScenarioModel model;
    QByteArray bytes;
};

struct LoadOutcome
{
    FileError error;
    LoadedUserFile file; // complete only when error.ok()
};

// Reads the whole file once, decides the edition, locates the tables, refuses
// a file too short for them, and reads every valid table.
LoadOutcome ReadUserFile(const QString &path);

struct StoreOutcome
{
    FileError error;
    WriteTargets skipped; // checked targets whose table has no valid base
};

// Writes the checked targets of model into the file that loaded was read
// from: checks that the file may be written and still holds the loaded bytes,
// runs the store steps over those bytes, replaces the file atomically (same
// length and permissions) and reads it back.
StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets);
