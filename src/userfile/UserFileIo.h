#pragma once

#include "userfile/EditionProfile.h"
#include "userfile/FileFault.h"
#include "userfile/ScenarioModel.h"
#include "userfile/UserFileBackup.h"
#include "userfile/WriteTargets.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vz4 {

// Why a load or store of a user file did not happen. Every failure leaves
// the file on disk exactly as it was, but VerifyFailed (found after the new
// bytes are in place: they did not read back) and InPlaceFailed (a write into
// the file itself failed part way and the old bytes could not be put back).
enum class FileErrorKind {
    None,
    Missing,        // no file at the path
    LinkLoop,       // the path's symbolic links lead round in a circle
    PathTooLong,    // the path, or a name in it, is longer than the system allows
    CannotOpen,     // exists, but cannot be opened for reading
    CannotRead,     // opened, but reading failed
    TooShort,       // a table lies (partly) outside the file
    TablesNotFound, // none of the names and markers searched for, or one too early for its table
    TooLarge,       // longer than any user file (kUserFileSizeLimit); not read
    LooksPlain,     // named as a PK file, but holds the tables of a plain one
    LooksPk,        // named as a plain file, but holds the tables of a PK one
    TablesOverlap,  // tables found on top of one another, or out of the game's order
    NotWritable,    // the user may not write the file
    ChangedOnDisk,  // the file's bytes differ from those of the last load
    Locked,         // another store of the file did not end within the wait
    BackupFailed,   // the first store of this run could not make a backup first
    StrayWrite,     // a store step would write outside the file (a program fault)
    TablesMoved,    // the next load would find a searched table somewhere else
    WriteFailed,    // writing the new bytes beside the file failed
    ReplaceFailed,  // putting the new bytes in place of the file failed
    VerifyFailed,   // the file does not read back as written
    InPlaceFailed,  // writing into the file itself failed part way; it may be damaged
};

// What went wrong, as values: the kind, the file call that failed (where
// one did), the folders that took no backup, and the backup that holds the
// file as loaded once the store made sure of one.
struct FileError
{
    FileErrorKind kind = FileErrorKind::None;
    FileFault fault;                     // the failed file call, where there is one
    QList<BackupRefusal> backupRefusals; // BackupFailed: each folder tried, in order
    QString backupPath;                  // the backup made before the failure, if any

    bool ok() const { return kind == FileErrorKind::None; }
};

// No user file of the game comes near this length (they hold about 1 MB); a
// longer file is refused before it is read.
inline constexpr qint64 kUserFileSizeLimit = qint64(64) * 1024 * 1024;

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

// Reads the whole file once, takes the edition from its name, refuses a file
// whose troop types are those of the other edition, locates the tables,
// refuses a file too short for them or one whose tables were found on top of
// one another, and reads every valid table.
LoadOutcome ReadUserFile(const QString &path);
// The same with the tables of edition, whatever the file's name (a backup).
LoadOutcome ReadUserFileAs(const QString &path, Edition edition);

struct StoreOutcome
{
    FileError error;
    WriteTargets skipped;        // checked targets whose table has no valid base
    QString backupPath;          // the latest backup of the file, once one exists
    bool newBackup = false;      // this store made backupPath
    bool backupFallback = false; // this store made it in the fallback folder, not beside the file
    bool inPlace = false;        // written into the file itself instead of renamed over it
};

// Writes the checked targets of model into the file that loaded was read
// from: takes the file's store lock (PlatformFile::lockForStore; nothing is
// written when another store holds it past the wait), checks that the file
// may be written and still holds the loaded bytes, runs the store steps over
// those bytes, makes sure that backups holds a backup of the file as loaded
// (made unless those bytes are what backups' last store into the file
// wrote; without one nothing is written), puts the new bytes in place of the
// file (same length, permissions, owner and extended attributes; see
// PlatformFile::replaceContents), reads it back and releases the lock.
StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets);
StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets, BackupSession &backups);

// Whether other (a backup of the file) is a version of the file loaded was
// read from: the same edition and length, its tables at the same places.
bool TablesFitLoadedFile(const LoadedUserFile &loaded, const LoadedUserFile &other);
// Puts bytes (a backup's) in place of the file that loaded was read from, as
// a store does (the lock, the check that the file still holds the loaded
// bytes, a backup of them even when this session's last store wrote them,
// the replace and the read-back); refused
// (TablesMoved) when bytes are not of the same length with the tables at the
// same places.
StoreOutcome StoreWholeBytes(const LoadedUserFile &loaded, const QByteArray &bytes,
                             BackupSession &backups);

} // namespace vz4
