#pragma once

// Files on disk for the user-file tests: samples written into folders, their
// bytes, modes and identities, and a child process (this test binary run
// again) that loads and stores a user file, as an unprivileged user or
// stopping itself with SIGKILL at a step of the store.

#include "support/core/SampleUserFile.h"
#include "userfile/Edition.h"
#include "userfile/UserFileBackup.h"
#include "userfile/UserFileIo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vz4 {

namespace TestFiles {

QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);
bool isRoot();
Sample::Edition sampleEdition(Edition edition);
QString fileNameFor(Edition edition);

// Every entry of folder but its folders (hidden ones and FIFOs too).
QStringList filesIn(const QString &folder);
// The backups in folder/backup.
QStringList backupsBeside(const QString &userFile);

// On Windows: the volume's serial number, the file index, no owner or group,
// the file attributes in place of the permission bits.
struct FileId
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    quint32 owner = 0;
    quint32 group = 0;
    int mode = 0; // permission bits
    quint64 links = 0;
};
FileId fileId(const QString &path);
// A second name for the file at path.
bool makeHardLink(const QString &path, const QString &link);
bool setMode(const QString &path, int mode);
bool setOwner(const QString &path, quint32 owner, quint32 group);

inline constexpr quint32 kNobody = 65534;

// Loads path, adds 1 to the play year and stores every target with backups;
// a failed load's error as the outcome.
StoreOutcome storeYearChange(const QString &path, BackupSession &backups);

// The child's store: it loads path, adds yearStep to the play year unless
// change is false, and stores every target. A child stopped by the kill gives
// killed true.
struct ChildStore
{
    QString path;
    QString fallbackFolder; // for backups that cannot go beside the file
    bool change = true;
    int yearStep = 1;
    QString killAt; // a Seam point ("Written", ...), "WriteN" or "BackupWriteN" (n-th write)
    bool unprivileged = false; // as user 65534 (when the test runs as root)
    bool namedTemps = false;   // the system makes no file without a name (no O_TMPFILE)
};
struct ChildResult
{
    bool ran = false;    // false: setpriv missing, or the child did not finish
    bool killed = false; // stopped by SIGKILL
    int code = -1;       // the store's FileErrorKind, or kLoadFailed + the load's kind
};
inline constexpr int kLoadFailed = 100;
ChildResult runChild(const ChildStore &store);
// The stores run at once, each in a child of its own.
QList<ChildResult> runChildren(const QList<ChildStore> &stores);

// Call first in main: true when this process is such a child, with the
// exit code it is to end with.
bool runAsChild(int argc, char **argv, int &exitCode);

} // namespace TestFiles

} // namespace vz4
