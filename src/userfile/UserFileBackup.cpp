#include "UserFileBackup.h"

#include "PlatformFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kBackupFolder = QStringLiteral("backup");
// Backups of one file made within the same second get -2, -3, ...
constexpr int kNamesPerSecond = 100;
} // namespace

BackupSession &BackupSession::thisRun()
{
    static BackupSession session;
    return session;
}

QString BackupSession::backupName(const QString &fileName, const QDateTime &when, int n)
{
    QString name = fileName + QLatin1Char('.') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (n > 1) {
        name += QLatin1Char('-') + QString::number(n);
    }
    return name + QStringLiteral(".bak");
}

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

bool BackupSession::writeInto(const QString &folder, const QString &fileName, QByteArrayView bytes,
                              QString &path, BackupRefusal &refusal) const
{
    if (!QDir().mkpath(folder)) {
        refusal = BackupRefusal{BackupRefusal::Reason::FolderNotMade, folder, {}};
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 1; n <= kNamesPerSecond; ++n) {
        const QString candidate = folder + QLatin1Char('/') + backupName(fileName, now, n);
        const PlatformFile::NewFileResult written = PlatformFile::writeNewFile(candidate, bytes);
        if (written.existed) {
            continue; // never over an earlier backup
        }
        if (!written.ok) {
            refusal = BackupRefusal{BackupRefusal::Reason::FileFailed, candidate, written.fault};
            return false;
        }
        const PlatformFile::Result check = PlatformFile::compareWithFile(
            candidate, bytes, PlatformFile::Seam::Step::BackupReadBack);
        if (!check.ok) {
            refusal = BackupRefusal{BackupRefusal::Reason::FileFailed, candidate, check.fault};
            return false;
        }
        path = candidate;
        return true;
    }
    refusal = BackupRefusal{BackupRefusal::Reason::NamesUsedUp, folder, {}};
    return false;
}

BackupSession::Made BackupSession::ensureBackup(const QString &loadedPath,
                                                const QString &canonicalPath,
                                                QByteArrayView loadedBytes)
{
    Made made;
    if (const auto it = m_backups.constFind(canonicalPath); it != m_backups.constEnd()) {
        made.ok = true;
        made.path = it.value();
        return made;
    }
    const QFileInfo file(loadedPath);
    QStringList folders{file.absolutePath() + QLatin1Char('/') + kBackupFolder};
    if (const QString fallback = fallbackFolder(); !fallback.isEmpty()) {
        folders << fallback;
    }
    for (const QString &folder : folders) {
        BackupRefusal refusal;
        if (writeInto(folder, file.fileName(), loadedBytes, made.path, refusal)) {
            made.ok = true;
            m_backups.insert(canonicalPath, made.path);
            return made;
        }
        made.refusals << refusal;
    }
    made.path.clear();
    return made;
}
