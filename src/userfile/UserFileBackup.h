#pragma once

#include "userfile/FileFault.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vz4 {

// Why one folder took no backup.
struct BackupRefusal
{
    enum class Reason {
        FolderNotMade, // the folder could not be made
        NamesUsedUp,   // every name for this second is taken
        FileFailed,    // writing the backup or reading it back failed (fault)
    };
    Reason reason = Reason::FileFailed;
    QString path;    // the folder, or for FileFailed the backup file
    FileFault fault; // FileFailed: what the file call reported
};

// Copies of user files as they were loaded, made before a store overwrites
// them. Every version of a file that a store overwrites is kept, but for the
// one that this session's own last store into the file wrote (nothing is lost
// by overwriting that: the backup before it holds the version it replaced).
// A backup goes into the folder "backup" beside the user file (made when
// needed), or, when no backup can be written there, into the folder "backup"
// of the user's data folder; it is named after the file and the time it was
// made ("User1.vz.20261220-143005.bak", the file's name shortened where the
// whole would be too long for a file name). It has the user file's
// permission bits, and a backup folder made for a file that others may not
// read is made 0700. A backup is never replaced or removed.
class BackupSession
{
public:
    // The session of this run of the program.
    static BackupSession &thisRun();

    struct Made
    {
        bool ok = false;
        QString path;                  // the latest backup of the file, when ok
        bool made = false;             // this call wrote path
        bool fallback = false;         // this call wrote path into the fallback folder
        QList<BackupRefusal> refusals; // why no backup could be written, one per folder tried
    };
    // Called before each store, with the file still holding loadedBytes, the
    // bytes it was loaded with. Unless they are the bytes this session's last
    // store into the file (canonicalPath) wrote, writes them into a new
    // backup beside loadedPath (the path it was loaded by). ok when the
    // version about to be overwritten is kept.
    // A restore of an older version keeps even those bytes (keepLastStored):
    // no later backup would hold them.
    Made ensureBackup(const QString &loadedPath, const QString &canonicalPath,
                      QByteArrayView loadedBytes, bool keepLastStored = false);
    // Called after a store that wrote bytes into the file and read them back.
    void noteStored(const QString &canonicalPath, const QByteArray &bytes);
    // The latest backup this session made of the file, or an empty text.
    QString backupOf(const QString &canonicalPath) const;

    // A backup found on disk: its path, the time its name gives, its length.
    struct Found
    {
        QString path;
        QDateTime made;
        int n = 1; // the "-n" of a second's second and later backups
        qint64 size = 0;
    };
    // The backups of the file at loadedPath in its folder "backup" and in
    // the fallback folder (which holds those of every file of that name),
    // newest first.
    QList<Found> backupsOf(const QString &loadedPath) const;

    // The folder used when none can be written beside the user file; by
    // default "backup" in QStandardPaths::AppDataLocation.
    QString fallbackFolder() const;
    void setFallbackFolder(const QString &folder);

    // "User1.vz.20261220-143005.bak"; n > 1 adds "-n" behind the time. A
    // file name too long for that is shortened (PlatformFile::fittedStem).
    static QString backupName(const QString &fileName, const QDateTime &when, int n = 1);

private:
    // Writes a new backup with the permission bits mode into folder, made
    // with folderMode where missing; why not when it cannot.
    bool writeInto(const QString &folder, int folderMode, const QString &fileName,
                   QByteArrayView bytes, int mode, QString &path, BackupRefusal &refusal) const;

    QHash<QString, QString> m_backups;    // canonical path of a user file -> its latest backup
    QHash<QString, QByteArray> m_written; // canonical path -> what the last store wrote
    QString m_fallbackFolder;
};

} // namespace vz4
