/*
 * Keeps copies of user files in backup folders and lists the copies found there. ensureBackup()
 * must run before a store, while the file still holds the loaded bytes, and noteStored() after it;
 * the two maps they fill, keyed by canonical path, let a later ensureBackup() skip a copy that is
 * not needed. Otherwise it hands the folder beside the file, then the fallback, to writeInto()
 * until one takes the backup. backupsOf() uses neither map: it matches file names on disk against
 * the form that backupName() builds.
 */
#include "UserFileBackup.h"

#include "userfile/PlatformFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace vz4 {

namespace {
// Both writing and listing build their folders from this name, so changing it would hide the
// backups made under the earlier one.
const QString kBackupFolder = QStringLiteral("backup");
// Backups of one file made within the same second get -2, -3, ...
constexpr int kNamesPerSecond = 100;
} // namespace

BackupSession &BackupSession::thisRun()
{
    static BackupSession session;
    return session;
}

// The suffix is built first because its length decides how much of the file name fits. With n = 3
// it is ".20261220-143005-3.bak", two characters longer than for n = 1.
QString BackupSession::backupName(const QString &fileName, const QDateTime &when, int n)
{
    QString suffix = QLatin1Char('.') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (n > 1) {
        suffix += QLatin1Char('-') + QString::number(n);
    }
    suffix += QStringLiteral(".bak");
    return PlatformFile::fittedStem(fileName, PlatformFile::nameLength(suffix)) + suffix;
}

// Empty when no folder was set and Qt gives no data location; the callers then use only the folder
// beside the file.
QString BackupSession::fallbackFolder() const
{
    if (!m_fallbackFolder.isEmpty()) {
        return m_fallbackFolder;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QLatin1Char('/') + kBackupFolder;
}

void BackupSession::setFallbackFolder(const QString &folder)
{
    m_fallbackFolder = folder;
}

QString BackupSession::backupOf(const QString &canonicalPath) const
{
    return m_backups.value(canonicalPath);
}

void BackupSession::noteStored(const QString &canonicalPath, const QByteArray &bytes)
{
    // The bytes themselves, shared with the store's buffer: comparing them
    // with the next store's loaded bytes costs far less than hashing both.
    m_written.insert(canonicalPath, bytes);
}

// Sets path only once the new file has been read back and matches bytes; on failure path stays as
// it was and refusal tells why.
bool BackupSession::writeInto(const QString &folder, int folderMode, const QString &fileName,
                              QByteArrayView bytes, int mode, QString &path,
                              BackupRefusal &refusal) const
{
    QStringList made;
    if (!PlatformFile::makeFolders(folder, folderMode, made)) {
        refusal = BackupRefusal{BackupRefusal::Reason::FolderNotMade, folder, {}};
        return false;
    }
    // A folder made for a backup that failed goes again.
    const auto fail = [&](BackupRefusal why) {
        PlatformFile::removeFolders(made);
        refusal = std::move(why);
        return false;
    };
    // Taken once, so that all the names tried carry the same second and differ only in n, even if
    // the clock moves on during the loop.
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 1; n <= kNamesPerSecond; ++n) {
        const QString candidate = folder + QLatin1Char('/') + backupName(fileName, now, n);
        const PlatformFile::NewFileResult written =
            PlatformFile::writeNewFile(candidate, bytes, mode);
        if (written.existed) {
            continue; // never over an earlier backup
        }
        if (!written.ok) {
            return fail({BackupRefusal::Reason::FileFailed, candidate, written.fault});
        }
        const PlatformFile::Result check = PlatformFile::compareWithFile(
            candidate, bytes, PlatformFile::Seam::Step::BackupReadBack);
        if (!check.ok) {
            // The backup stays: it is complete or was made by no one else,
            // but it cannot be relied on, and the folder is not empty.
            refusal = BackupRefusal{BackupRefusal::Reason::FileFailed, candidate, check.fault};
            return false;
        }
        path = candidate;
        return true;
    }
    return fail({BackupRefusal::Reason::NamesUsedUp, folder, {}});
}

BackupSession::Made BackupSession::ensureBackup(const QString &loadedPath,
                                                const QString &canonicalPath,
                                                QByteArrayView loadedBytes, bool keepLastStored)
{
    Made made;
    const auto written = m_written.constFind(canonicalPath);
    // A copy is skipped only when this session has both a backup and a noted store for the file
    // and the loaded bytes equal that store's. If another program changed the file since, the
    // bytes differ and a new backup is made.
    if (const auto it = m_backups.constFind(canonicalPath);
        !keepLastStored && it != m_backups.constEnd() && written != m_written.constEnd() &&
        QByteArrayView(*written) == loadedBytes) {
        made.ok = true;
        made.path = it.value();
        return made;
    }
    const int bits = PlatformFile::permissionBits(canonicalPath);
    // Readable by its owner, so that it can be read back.
    const int mode = bits < 0 ? -1 : (bits | 0400);
    // Others who may not read the file may not list its backups either.
    const int folderMode = bits < 0 || (bits & 0004) != 0 ? -1 : 0700;
    // The path as loaded places and names the backup, while the canonical path keys the maps, so a
    // file reached through a link is backed up beside the link.
    const QFileInfo file(loadedPath);
    QStringList folders{file.absolutePath() + QLatin1Char('/') + kBackupFolder};
    if (const QString fallback = fallbackFolder(); !fallback.isEmpty()) {
        folders << fallback;
    }
    for (qsizetype i = 0; i < folders.size(); ++i) {
        BackupRefusal refusal;
        if (writeInto(folders[i], folderMode, file.fileName(), loadedBytes, mode, made.path,
                      refusal)) {
            made.ok = true;
            made.made = true;
            made.fallback = i > 0;
            m_backups.insert(canonicalPath, made.path);
            return made;
        }
        made.refusals << refusal;
    }
    made.path.clear();
    return made;
}

QList<BackupSession::Found> BackupSession::backupsOf(const QString &loadedPath) const
{
    const QFileInfo file(loadedPath);
    // The name part that backupName() keeps of the file's name for any time.
    const QString sample = backupName(file.fileName(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // Cuts the 20 characters of the sample's suffix: "User1.vz.20000101-000000.bak" leaves
    // "User1.vz".
    const QString stem = sample.left(sample.size() - QStringLiteral(".20000101-000000.bak").size());
    // The stem is escaped so that its dots match only dots. Capture 1 is the time, capture 2 the
    // number, which is empty for the first backup of a second.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(stem) +
                                     QStringLiteral("\\.(\\d{8}-\\d{6})(?:-(\\d+))?\\.bak$"));
    QStringList folders{file.absolutePath() + QLatin1Char('/') + kBackupFolder};
    if (const QString fallback = fallbackFolder(); !fallback.isEmpty()) {
        folders << fallback;
    }
    QList<Found> found;
    QStringList seen;
    for (const QString &folder : folders) {
        const QString absolute = QDir(folder).absolutePath();
        // The fallback can be the same folder as the one beside the file; without this its backups
        // would be listed twice.
        if (seen.contains(absolute)) {
            continue;
        }
        seen << absolute;
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &entry : entries) {
            const QRegularExpressionMatch match = pattern.match(entry.fileName());
            if (!match.hasMatch()) {
                continue;
            }
            Found f;
            f.path = entry.absoluteFilePath();
            f.made = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
            f.n = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
            f.size = entry.size();
            found << f;
        }
    }
    // Comparing n as a number puts "-10" before "-2", which sorting by name would not. Backups
    // equal in both keep the folder order, the one beside the file first.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.made != b.made ? a.made > b.made : a.n > b.n;
    });
    return found;
}

} // namespace vz4
