#pragma once

#include "FileFault.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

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

// Copies of user files as they were loaded, made before the first store into
// each file in one run of the program. A backup goes into the folder
// "backup" beside the user file (made when needed), or, when no backup can be
// written there, into the folder "backup" of the user's data folder; it is
// named after the file and the time it was made
// ("User1.vz.20261220-143005.bak"). A backup is never replaced or removed.
class BackupSession
{
public:
    // The session of this run of the program.
    static BackupSession &thisRun();

    struct Made
    {
        bool ok = false;
        QString path;                  // the backup of the file, when ok
        QList<BackupRefusal> refusals; // why no backup could be written, one per folder tried
    };
    // Called before each store. When this session has made no backup of
    // the file (canonicalPath) yet, writes loadedBytes, the bytes the file
    // was loaded with, into a new backup beside loadedPath (the path it was
    // loaded by). ok when a backup exists.
    Made ensureBackup(const QString &loadedPath, const QString &canonicalPath,
                      QByteArrayView loadedBytes);
    // The backup this session made of the file, or an empty text.
    QString backupOf(const QString &canonicalPath) const;

    // The folder used when none can be written beside the user file; by
    // default "backup" in QStandardPaths::AppDataLocation.
    QString fallbackFolder() const;
    void setFallbackFolder(const QString &folder);

    // "User1.vz.20261220-143005.bak"; n > 1 adds "-n" behind the time.
    static QString backupName(const QString &fileName, const QDateTime &when, int n = 1);

private:
    // Writes a new backup into folder; why not when it cannot.
    bool writeInto(const QString &folder, const QString &fileName, QByteArrayView bytes,
                   QString &path, BackupRefusal &refusal) const;

    QHash<QString, QString> m_backups; // canonical path of a user file -> its backup
    QString m_fallbackFolder;
};
