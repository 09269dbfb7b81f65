#pragma once

#include <QString>

namespace vz4 {

// The file operation that failed, named by what it was doing to which file:
// "the file" is the user file (or the new file being made, for Create to
// NameTaken), "the temporary file" the new file written beside it.
enum class FileOperation {
    None,
    Find,               // the file (or the one a link names) is not there
    CheckKind,          // the path names something other than a regular file
    OpenToRead,         // opening the file for reading
    Read,               // reading it
    CheckWritable,      // opening the existing file for writing, to see that it may be
    ReadAttributes,     // reading the file's attributes
    OpenToWrite,        // opening the file itself for writing into it
    WriteInPlace,       // writing into the file itself
    Sync,               // flushing the file to the disk
    Close,              // closing the file
    CreateTemp,         // making the temporary file
    WriteTemp,          // writing it
    ReadTempAttributes, // reading its attributes
    SetTempOwner,       // giving it the file's owner and group
    SetTempMode,        // giving it the file's permission bits
    SetTempAttributes,  // giving it the file's attributes (Windows)
    SyncTemp,           // flushing it to the disk
    CloseTemp,          // closing it
    Replace,            // putting it in place of the file
    Create,             // making a new file
    Write,              // writing the new file
    NameTaken,          // a file of the new file's name exists
    LengthDiffers,      // read back, the file is longer or shorter than written
    ContentDiffers,     // read back, the file holds other bytes than written
    Lock,               // taking the store's lock: another store of the file holds it
};

// What a failed file call reported: the operation, the system's error code
// (errno on POSIX, a Windows error code on Windows) and, where the system
// gave no code, its own reason as text.
struct FileFault
{
    FileOperation operation = FileOperation::None;
    int systemError = 0; // 0 when there is none
    QString systemText;  // the reason Qt or the system gave, where there is no code
    QString keptPath;    // a new file left beside the target that holds the new bytes (Windows)

    bool isSet() const { return operation != FileOperation::None; }
};

} // namespace vz4
