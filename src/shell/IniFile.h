#pragma once

#include <QString>

namespace vz4 {

// The editor's settings file: the classic sectioned "[Section]" / "key=value"
// text file, read and written one value at a time. Section and key names are
// compared without regard to letter case; a write changes or adds exactly one
// line and leaves every other byte of the file as it was.

// The settings file beside the executable: the executable's folder, its file
// name without extension, ".ini" ("vz4editor" or "vz4editor.exe" give
// "vz4editor.ini").
QString GetIniFilePath();

// Where the settings are read from and written to.
struct SettingsFiles
{
    QString read;
    QString write;
};

// The settings file beside the executable (beside) stays in use wherever it
// can be written: its folder is writable, or the file exists and is writable.
// Otherwise (an installed program) the settings live in userFolder under the
// same file name and format: written there, and read from there once that file
// exists (until then from beside, so settings placed there still count).
SettingsFiles LocateSettings(const QString &beside, const QString &userFolder);

// LocateSettings for this program: GetIniFilePath() and the user's
// configuration folder (QStandardPaths::AppConfigLocation).
SettingsFiles GetSettingsFiles();

// No settings file written here comes near this length; a longer one is not read.
inline constexpr qint64 kSettingsSizeLimit = qint64(1024) * 1024;

// Whether a settings file can be used: Usable when it is a regular file (or a
// link to one) of at most kSettingsSizeLimit bytes, or when there is nothing
// at the path yet. Anything else is neither read (a FIFO would wait for a
// writer, /dev/zero never ends) nor written over.
enum class SettingsFileState { Usable, NotRegular, TooLarge };
SettingsFileState CheckSettingsFile(const QString &file);

// The text stored under key in section, or def when the file, the section or
// the key does not exist (or the file cannot be read, or is not Usable). The
// value comes back whole, however long it is.
QString GetIniData(const QString &file, const QString &section, const QString &key,
                   const QString &def);

// Stores value under key in section: replaces the first matching key line, or
// adds the line to the first matching section, or appends the section at the
// end, creating the file when needed. The file keeps its line endings and its
// encoding, except that a code page 932 file is rewritten in UTF-8 (every line
// keeping its text) when code page 932 cannot hold the new text. A file whose
// folder takes no new files is written in place when the file itself may be
// written. Returns false when nothing could be written (the file is left as it
// was), as for a file that is not Usable.
bool SetIniData(const QString &file, const QString &section, const QString &key,
                const QString &value);

} // namespace vz4
