#include "UserFileIo.h"

#include "ByteFields.h"
#include "PlatformFile.h"
#include "ScenarioIo.h"
#include "TableLocator.h"
#include "UserFileBackup.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kNothingWritten = QStringLiteral("ユーザーファイルには何も書き込んでいません。");

QString summary(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::None:
        return {};
    case FileErrorKind::Missing:
        return QStringLiteral("ユーザーファイルが見つかりません。");
    case FileErrorKind::CannotOpen:
        return QStringLiteral("ユーザーファイルを開けません。");
    case FileErrorKind::CannotRead:
        return QStringLiteral("ユーザーファイルを読み込めません。");
    case FileErrorKind::TooShort:
        return QStringLiteral("ユーザーファイルが短すぎるため読み込めません。");
    case FileErrorKind::TablesNotFound:
        return QStringLiteral("ユーザーファイルの中に表が見つからないため読み込めません。");
    case FileErrorKind::NotWritable:
        return QStringLiteral("ユーザーファイルに書き込めません。") + kNothingWritten;
    case FileErrorKind::ChangedOnDisk:
        return QStringLiteral("ユーザーファイルが読込後に変更されています。"
                              "再読込してから書き込んでください。") +
               kNothingWritten;
    case FileErrorKind::BackupFailed:
        return QStringLiteral(
                   "ユーザーファイルのバックアップを作成できないため、書込を中止しました。") +
               kNothingWritten;
    case FileErrorKind::StrayWrite:
        return QStringLiteral("ユーザーファイルの外に書き込もうとしたため、書込を中止しました。") +
               kNothingWritten;
    case FileErrorKind::TablesMoved:
        return QStringLiteral("書き込むと次の読込で都市または待機武将の表が別の位置に見つかり、"
                              "ユーザーファイルを正しく読めなくなるため、書込を中止しました。"
                              "都市の表は最初の「ロンドン」の位置で見つけます。") +
               kNothingWritten;
    case FileErrorKind::WriteFailed:
        return QStringLiteral("新しい内容を書き出せませんでした。") + kNothingWritten;
    case FileErrorKind::ReplaceFailed:
        return QStringLiteral("ユーザーファイルを新しい内容に置き換えられませんでした。") +
               kNothingWritten;
    case FileErrorKind::VerifyFailed:
        return QStringLiteral("書き込んだ内容を読み戻したところ一致しませんでした。"
                              "ユーザーファイルが正しく書き込まれていない可能性があります。");
    case FileErrorKind::InPlaceFailed:
        return QStringLiteral("ユーザーファイルへの書込が途中で失敗しました。"
                              "ユーザーファイルが正しく書き込まれていない可能性があります。");
    }
    return {};
}

// Whether two profiles put every table at the same place.
bool sameTablePlaces(const EditionProfile &a, const EditionProfile &b)
{
    for (int t = 0; t < kTableCount; ++t) {
        const TableLocation &x = a.tables[size_t(t)];
        const TableLocation &y = b.tables[size_t(t)];
        if (x.valid != y.valid || (x.valid && (x.base != y.base || x.stride != y.stride))) {
            return false;
        }
    }
    return true;
}

FileError makeError(FileErrorKind kind, const QString &detail = {})
{
    return FileError{kind, detail};
}

// The whole file in one read. Missing when there is no file at the path.
FileError readWhole(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return makeError(FileErrorKind::Missing);
    }
    if (!info.isFile()) {
        return makeError(FileErrorKind::CannotOpen,
                         QStringLiteral("通常のファイルではありません。"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return makeError(FileErrorKind::CannotOpen, file.errorString());
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return makeError(FileErrorKind::CannotRead, file.errorString());
    }
    return {};
}

StoreOutcome storeFailure(FileErrorKind kind, const QString &detail = {})
{
    StoreOutcome outcome;
    outcome.error = makeError(kind, detail);
    return outcome;
}

} // namespace

QString FileError::message() const
{
    QString text = summary(kind);
    if (!text.isEmpty() && !detail.isEmpty()) {
        text += QLatin1Char('\n') + detail;
    }
    return text;
}

LoadOutcome ReadUserFile(const QString &path)
{
    LoadOutcome outcome;
    QByteArray bytes;
    outcome.error = readWhole(path, bytes);
    if (!outcome.error.ok()) {
        return outcome;
    }

    LoadedUserFile &file = outcome.file;
    file.path = path;
    file.profile = LocateTables(bytes, DetectEdition(path));
    // A file cut short says so; one in which nothing searched for was found,
    // or a city name lying too early for the city table, says that its
    // tables were not found.
    if (!FixedFieldsFitFile(file.profile, bytes.size())) {
        outcome.error = makeError(FileErrorKind::TooShort);
        return outcome;
    }
    if (!TablesFound(file.profile)) {
        outcome.error = makeError(FileErrorKind::TablesNotFound);
        return outcome;
    }
    if (!ProfileFitsFile(file.profile, bytes.size())) {
        outcome.error = makeError(FileErrorKind::TooShort);
        return outcome;
    }
    if (!ReadScenario(bytes, file.profile, file.model)) {
        // Every position was checked against the length above; a read that
        // still strays leaves a model that must not be shown or written.
        outcome.error = makeError(FileErrorKind::TooShort);
        return outcome;
    }
    file.bytes = bytes;
    return outcome;
}

StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets)
{
    return StoreIntoUserFile(loaded, model, targets, BackupSession::thisRun());
}

StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets, BackupSession &backups)
{
    // Work on the file a symbolic link points to, so that the link is kept
    // and the file it names gets the new bytes.
    const QString target = QFileInfo(loaded.path).canonicalFilePath();
    if (target.isEmpty()) {
        return storeFailure(FileErrorKind::NotWritable,
                            QStringLiteral("ファイルが見つかりません。"));
    }

    const PlatformFile::Result writable = PlatformFile::checkWritable(target);
    if (!writable.ok) {
        return storeFailure(FileErrorKind::NotWritable, writable.error);
    }

    QByteArray current;
    const FileError readError = readWhole(target, current);
    if (!readError.ok()) {
        return storeFailure(readError.kind, readError.detail);
    }
    // The positions of the profile hold only for the bytes they were found in.
    if (current != loaded.bytes) {
        return storeFailure(FileErrorKind::ChangedOnDisk);
    }

    // current is this store's own copy of the file (nothing else shares it),
    // so the store steps write straight into it; the writer never changes its
    // length and refuses what lies outside it.
    FieldWriter writer(current);
    StoreOutcome outcome;
    outcome.skipped = RunStoreSteps(writer, loaded.profile, model, targets);
    if (!writer.ok()) {
        return storeFailure(FileErrorKind::StrayWrite);
    }

    // The next load finds the city and standby tables by searching the bytes.
    // New bytes in which they would be found elsewhere (a city other than the
    // first named "ロンドン", the first city renamed in the plain edition, a
    // general given that name) are not written: that load would show other
    // bytes as those tables, and its stores would write them at those places.
    if (!sameTablePlaces(LocateTables(current, loaded.profile.edition), loaded.profile)) {
        return storeFailure(FileErrorKind::TablesMoved);
    }

    // The file as loaded (which it still is) is kept before anything is
    // written: the first store of this run into the file makes the backup.
    const BackupSession::Made backup = backups.ensureBackup(loaded.path, target, loaded.bytes);
    if (!backup.ok) {
        return storeFailure(FileErrorKind::BackupFailed, backup.errors.join(QLatin1Char('\n')));
    }
    outcome.backupPath = backup.path;
    const QString backupLine = QStringLiteral("バックアップ: ") + backup.path;

    const PlatformFile::Result replaced =
        PlatformFile::replaceContents(target, current, loaded.bytes);
    if (!replaced.ok) {
        switch (replaced.failure) {
        case PlatformFile::Failure::InPlace:
            outcome.error = makeError(FileErrorKind::InPlaceFailed,
                                      replaced.error + QLatin1Char('\n') + backupLine);
            break;
        case PlatformFile::Failure::Replace:
            outcome.error = makeError(FileErrorKind::ReplaceFailed, replaced.error);
            break;
        default:
            outcome.error = makeError(FileErrorKind::WriteFailed, replaced.error);
            break;
        }
        outcome.skipped = {};
        return outcome;
    }
    outcome.inPlace = replaced.inPlace;

    const PlatformFile::Result verify =
        PlatformFile::compareWithFile(target, current, PlatformFile::Seam::Step::ReadBack);
    if (!verify.ok) {
        outcome.error =
            makeError(FileErrorKind::VerifyFailed, verify.error + QLatin1Char('\n') + backupLine);
        outcome.skipped = {};
        return outcome;
    }
    return outcome;
}
