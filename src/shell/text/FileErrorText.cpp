/*
 * Turns the engine's error values into the Japanese text shown to the user, without doing any file
 * work itself. A whole error becomes a summary sentence chosen by its kind, followed by detail
 * lines for the failed call, the refused backup folders and the backup. A failed call is worded in
 * two halves, what was being done and the system's reason, and the same wording serves both the
 * main fault and a fault inside a backup refusal. An empty string means "nothing to say" at each
 * level, so callers test for it before adding a line or separator. No state is kept between calls.
 */
#include "FileErrorText.h"

#include "userfile/PlatformFile.h"

#include <QStringList>

#include <cerrno>
#include <cstring>

namespace vz4 {

namespace {

// Appended to the summaries of store failures that leave the user file as it was. A kind that can
// leave the file partly written must not carry it, since the user would then trust a damaged file.
const QString kNothingWritten = QStringLiteral("ユーザーファイルには何も書き込んでいません。");

// What the call was doing; empty where the system's reason says it all.
QString operationText(FileOperation operation)
{
    // There is no default label, so a compiler that checks enum switches can point out an
    // operation added without a text. A value outside the enum falls through to the empty return
    // below.
    switch (operation) {
    case FileOperation::None:
    case FileOperation::OpenToRead:
    case FileOperation::Read:
        // Empty makes FileFaultText give the reason alone, without a leading ": ".
        return {};
    case FileOperation::Find:
        return QStringLiteral("ファイルが見つかりません");
    case FileOperation::CheckKind:
        return QStringLiteral("通常のファイルではありません");
    case FileOperation::CheckWritable:
        return QStringLiteral("書込用に開けません");
    case FileOperation::ReadAttributes:
        return QStringLiteral("ファイルの属性を読めません");
    case FileOperation::OpenToWrite:
        return QStringLiteral("ファイルを書込用に開けません");
    case FileOperation::WriteInPlace:
        return QStringLiteral("ファイルに直接書き込めません");
    case FileOperation::Sync:
        return QStringLiteral("ファイルをディスクに書き出せません");
    case FileOperation::Close:
        return QStringLiteral("ファイルを閉じられません");
    case FileOperation::CreateTemp:
        return QStringLiteral("一時ファイルを作成できません");
    case FileOperation::WriteTemp:
        return QStringLiteral("一時ファイルに書き込めません");
    case FileOperation::ReadTempAttributes:
        return QStringLiteral("一時ファイルの属性を読めません");
    case FileOperation::SetTempOwner:
        return QStringLiteral("一時ファイルの所有者を設定できません");
    case FileOperation::SetTempMode:
        return QStringLiteral("一時ファイルの許可属性を設定できません");
    case FileOperation::SetTempAttributes:
        return QStringLiteral("一時ファイルの属性を設定できません");
    case FileOperation::SyncTemp:
        return QStringLiteral("一時ファイルをディスクに書き出せません");
    case FileOperation::CloseTemp:
        return QStringLiteral("一時ファイルを閉じられません");
    case FileOperation::Replace:
        return QStringLiteral("ファイルを置き換えられません");
    case FileOperation::Create:
        return QStringLiteral("ファイルを作成できません");
    case FileOperation::Write:
        return QStringLiteral("ファイルに書き込めません");
    case FileOperation::NameTaken:
        return QStringLiteral("同じ名前のファイルがあります");
    case FileOperation::LengthDiffers:
        return QStringLiteral("ファイルの長さが書き込んだ長さと異なります");
    case FileOperation::ContentDiffers:
        return QStringLiteral("読み戻した内容が書き込んだ内容と異なります");
    case FileOperation::Lock:
        return QStringLiteral("別の書込が終わりません");
    }
    return {};
}

QString systemReason(int code)
{
    return SystemErrorText(code);
}

QString refusalText(const BackupRefusal &refusal)
{
    QString why;
    switch (refusal.reason) {
    case BackupRefusal::Reason::FolderNotMade:
        why = QStringLiteral("フォルダを作成できません");
        break;
    case BackupRefusal::Reason::NamesUsedUp:
        why = QStringLiteral("同じ名前のバックアップが多すぎます");
        break;
    // The one reason that carries a file fault of its own. With Create and ENOSPC on POSIX the
    // line reads: path, ": ", "ファイルを作成できません", ": ", "ディスクに空きがありません".
    case BackupRefusal::Reason::FileFailed:
        why = FileFaultText(refusal.fault);
        break;
    }
    return PlatformFile::displayName(refusal.path) + QStringLiteral(": ") + why;
}

// The kinds after which the file may not hold what it held: the message
// names the backup that does.
bool mayBeDamaged(FileErrorKind kind)
{
    // Keep these in step with FileErrorSummary: they are the two kinds whose summary warns that
    // the file may not have been written correctly.
    return kind == FileErrorKind::VerifyFailed || kind == FileErrorKind::InPlaceFailed;
}

} // namespace

// Zero gets no special treatment here: on POSIX it would reach the default branch and be shown as
// a system error 0. FileFaultText therefore tests for 0 before it asks for a text.
QString SystemErrorText(int code)
{
#ifdef Q_OS_WIN
    return qt_error_string(code); // the system's message for a Windows error code, in its language
#else
    // The reasons a user meets, in the window's language; any other in the
    // system's words with its code.
    switch (code) {
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダがありません");
    case EACCES:
    case EPERM:
        return QStringLiteral("許可がありません");
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません");
#ifdef EDQUOT
    // Guarded because not every platform's errno.h defines this code.
    case EDQUOT:
        return QStringLiteral("ディスクの割り当て量を超えています");
#endif
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです");
    case EIO:
        return QStringLiteral("入出力エラーです");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case ENOTDIR:
        return QStringLiteral("途中にフォルダでないものがあります");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EEXIST:
        return QStringLiteral("同じ名前のものがあります");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("使用中です");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EPIPE:
        return QStringLiteral("書込先が閉じられています");
    case EXDEV:
        return QStringLiteral("別のファイルシステムです");
    case EINVAL:
        return QStringLiteral("この操作はできません");
    default:
        // The number goes in first and cannot contain a "%" marker, so the second arg() is sure to
        // fill %2. The text from strerror is in the locale's encoding and in a buffer that a later
        // call may overwrite; fromLocal8Bit converts and copies it at once.
        return QStringLiteral("システムエラー %1（%2）")
            .arg(code)
            .arg(QString::fromLocal8Bit(std::strerror(code)));
    }
#endif
}

QString FileErrorSummary(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::None:
        return {};
    case FileErrorKind::Missing:
        return QStringLiteral("ユーザーファイルが見つかりません。");
    case FileErrorKind::LinkLoop:
        return QStringLiteral(
            "ユーザーファイルへのシンボリックリンクが循環しているため開けません。");
    case FileErrorKind::PathTooLong:
        return QStringLiteral("ユーザーファイルのパスまたはファイル名が長すぎるため開けません。");
    case FileErrorKind::CannotOpen:
        return QStringLiteral("ユーザーファイルを開けません。");
    case FileErrorKind::CannotRead:
        return QStringLiteral("ユーザーファイルを読み込めません。");
    case FileErrorKind::TooShort:
        return QStringLiteral("ユーザーファイルが短すぎるため読み込めません。");
    case FileErrorKind::TablesNotFound:
        return QStringLiteral("ユーザーファイルの中に表が見つからないため読み込めません。");
    case FileErrorKind::TooLarge:
        // Integer division rounds down, so a limit that is not a whole number of MiB would be
        // shown smaller than it is.
        return QStringLiteral("ユーザーファイルが大きすぎるため読み込めません。"
                              "読み込めるのは %1 MiB までです。")
            .arg(kUserFileSizeLimit / (1024 * 1024));
    case FileErrorKind::LooksPlain:
        return QStringLiteral(
            "このファイルの中身は無印のユーザーファイルですが、"
            "名前が「.vzp」で終わるため、PKのユーザーファイルとしては読み込めません。"
            "無印のファイルであれば、名前の末尾を「.vz」にしてください。");
    case FileErrorKind::LooksPk:
        return QStringLiteral("このファイルの中身はPKのユーザーファイルですが、"
                              "名前が「.vzp」で終わらないため、無印のユーザーファイルとしては"
                              "読み込めません。"
                              "PKのファイルであれば、名前の末尾を「.vzp」にしてください。");
    case FileErrorKind::TablesOverlap:
        return QStringLiteral("ユーザーファイルの中で表が重なって見つかったため読み込めません。"
                              "都市の表は最初の「ロンドン」の位置に、待機武将と国の表は"
                              "最初の待機武将の目印の位置にあるものとして探すため、"
                              "武将などの名前が「ロンドン」だと表の位置を誤ります。");
    // From here on the kinds concern storing, and the summary also says what became of the file.
    case FileErrorKind::NotWritable:
        return QStringLiteral("ユーザーファイルに書き込めません。") + kNothingWritten;
    case FileErrorKind::ChangedOnDisk:
        return QStringLiteral("ユーザーファイルが読込後に変更されています。"
                              "再読込してから書き込んでください。") +
               kNothingWritten;
    case FileErrorKind::Locked:
        return QStringLiteral("ユーザーファイルへの別の書込が終わらないため、書込を中止しました。"
                              "しばらくしてから書き込んでください。") +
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
    // This kind and the next leave out kNothingWritten because bytes may already have reached the
    // user file.
    case FileErrorKind::VerifyFailed:
        return QStringLiteral("書き込んだ内容を読み戻したところ一致しませんでした。"
                              "ユーザーファイルが正しく書き込まれていない可能性があります。");
    case FileErrorKind::InPlaceFailed:
        return QStringLiteral("ユーザーファイルへの書込が途中で失敗しました。"
                              "ユーザーファイルが正しく書き込まれていない可能性があります。");
    }
    return {};
}

QString FileFaultText(const FileFault &fault)
{
    const QString what = operationText(fault.operation);
    // A nonzero code wins over systemText, which is used only when there is no code to translate.
    const QString reason =
        fault.systemError != 0 ? systemReason(fault.systemError) : fault.systemText;
    if (what.isEmpty()) {
        // Still empty when the fault has neither a code nor a text, which is why FileErrorMessage
        // checks the result before adding it.
        return reason;
    }
    if (reason.isEmpty()) {
        return what + QStringLiteral("。");
    }
    return what + QStringLiteral(": ") + reason;
}

QString FileErrorMessage(const FileError &error)
{
    const QString summary = FileErrorSummary(error.kind);
    // An empty summary ends the message here, so details left in an error of kind None are never
    // shown.
    if (summary.isEmpty()) {
        return summary;
    }
    QStringList lines;
    if (error.fault.isSet()) {
        if (const QString fault = FileFaultText(error.fault); !fault.isEmpty()) {
            lines << fault;
        }
        // Tested apart from the fault text, so the path of the kept file is listed even when the
        // fault itself yields no words.
        if (!error.fault.keptPath.isEmpty()) {
            lines << QStringLiteral("新しい内容: ") +
                         PlatformFile::displayName(error.fault.keptPath);
        }
    }
    // Not tied to BackupFailed: refusals are listed, in their stored order, for whatever kind has
    // a summary.
    for (const BackupRefusal &refusal : error.backupRefusals) {
        lines << refusalText(refusal);
    }
    // For the other kinds a backup path is left out even when one is set, as the user has no need
    // to restore from it.
    if (mayBeDamaged(error.kind) && !error.backupPath.isEmpty()) {
        lines << QStringLiteral("バックアップ: ") + PlatformFile::displayName(error.backupPath);
    }
    // The summary must end up as the first line. With no details it is the only one, and join()
    // adds no trailing line break.
    lines.prepend(summary);
    return lines.join(QLatin1Char('\n'));
}

} // namespace vz4
