#pragma once

#include "userfile/UserFileIo.h"

#include <QString>

namespace vz4 {

// The texts the user sees when a load or store of a user file fails, made
// from the engine's error values. The window and the command line show the
// same texts.

// What happened, then one line per detail: the failed file call (with the
// new file left beside a target, where one stayed), each folder that took no
// backup, and the backup of the file as loaded where the file may be damaged.
// Empty when nothing failed.
QString FileErrorMessage(const FileError &error);

// The first line alone: what happened and whether anything was written.
QString FileErrorSummary(FileErrorKind kind);

// One failed file call: what it was doing, then the system's reason
// ("書込用に開けません: Permission denied"); the reason alone where the
// call is plain from it (opening for reading, reading).
QString FileFaultText(const FileFault &fault);

// The system's reason for an error code (errno on POSIX, a Windows error
// code on Windows) in the window's language.
QString SystemErrorText(int code);

} // namespace vz4
