/*
 * Holds the Japanese wording of the command line tool: help put together from fixed sections, and
 * a function for each message. The functions only build and return strings, so printing them is
 * left to the caller. The help texts and the version end with a line break of their own, while the
 * messages do not. Option names, command names and exit codes are plain text here, so a change in
 * the tool's behaviour has to be carried into them by hand.
 */
#include "CliText.h"

#include "userfile/exchange/TableCatalogue.h"

namespace vz4 {

namespace {

// Raw literals come out as typed, so the indentation here is the layout the user sees. They are
// read with fromUtf8, so the compiled bytes have to be UTF-8.
const char kUsage[] = R"(使い方:
  vz4cli export ユーザーファイル [--table 表]... [--format json|csv] [--excel] [-o 出力]
  vz4cli apply ユーザーファイル 変更セット [--format json|csv] [--table 表] [--dry-run]
  vz4cli diff A B [--format text|json] [-o 出力]
  vz4cli fields [--table 表]... [--format text|json] [-o 出力]
  vz4cli help [コマンド]
  vz4cli --version
)";

const char kExport[] =
    R"(export  ユーザーファイルの表を書き出します。形式の番号、書き出したツール、版、
        表の位置、そしてすべての表（または --table で選んだ表。何度でも指定
        できます）を、画面の一覧にあるレコードごとに、画面に出るすべての
        フィールドとともに書き出します。プレースホルダー（新しい武将・后妃の
        ための空きレコード）には "placeholder": true が付きます。既定は JSON。
        --format csv は一つの表を UTF-8 の CSV（見出し行にフィールド名）で
        書き出し、--excel を付けると表計算ソフトでそのまま開ける形（BOM 付き、
        改行 CR LF）になります。数式と読まれる名前（= + - @ タブ CR で始まる
        もの）と ' で始まる名前には、先頭に ' が付きます。
)";

const char kApply[] = R"(apply   変更セットを検査し、ユーザーファイルに書き込みます。変更セットは
        書き出しと同じ形で、変わるレコード（"no" 付き）とフィールドだけを
        持ちます。書き出し全体でもよく、ファイルと同じ値は変更になりません。
        CSV（--format csv、または .csv の名前や内容から判断）は一つの表の
        書き出しと同じ列を持ち、表は --table か見出し行から決まります。
        すべての値を画面と同じ規則で検査し、一つでも受け付けられないときは
        理由をすべて示して何も書き込みません。そうでなければ変わる表を画面と
        同じ方法で書き込み、書き込む前のファイルをバックアップします。
        --dry-run は変わるフィールドを示すだけで何も書き込みません。
        変更セットを - とすると標準入力から読みます。
)";

const char kDiff[] = R"(diff    同じ版の二つのユーザーファイルで値の違うフィールドを、表・レコード
        （番号と名前）・フィールドごとに示します。どちらか一方は JSON の
        書き出し（.json の名前か -）でもかまいません。プレースホルダーは
        そのバイトが違うときだけ比べます。--format json は違いをデータとして
        書き出します。終了ステータスは diff(1) と同じく、同じなら 0、違えば 1、
        比べられなければ 2 です。
)";

const char kFields[] =
    R"(fields  表ごとのフィールドを一覧にします: 書き出しのキー、画面の見出し、種類
        （number 数値、code コード、bits チェック、name 名前）、範囲または
        コードとその見出し、名前の長さ、変更できるかどうか。
)";

// Starts with a line break to leave a blank line after the section before it. "%1" takes the table
// keys. The exit codes given for diff repeat those in kDiff, and the two have to stay in step.
const char kCommon[] = R"(
共通のオプション:
  -o, --output 出力   データを標準出力でなくこのファイルに書きます（一時ファイルに
                      書いてから名前を変えるので、途中までの出力は残りません）
  -q, --quiet         「読込中」などの経過を表示しません
  -h, --help          このコマンドの使い方を表示します

ユーザーファイルの版は名前で決まります: .vzp は PK 版、それ以外は通常版。
表: %1

データは標準出力へ、経過と理由は標準エラー出力へ出ます。
終了ステータス: 0 完了、1 拒否（読めない・書けないファイル、受け付けられない
変更セット、版の違うファイル、出力の失敗）、2 使い方の誤り。
diff だけは 0 同じ、1 違いあり、2 問題あり。
)";

} // namespace

namespace CliText {

QString help()
{
    // arg applies to the last section alone, since the member call binds tighter than +. A "%1"
    // written into another section would be shown as it is.
    return QString::fromUtf8(kUsage) + u'\n' + QString::fromUtf8(kExport) +
           QString::fromUtf8(kApply) + QString::fromUtf8(kDiff) + QString::fromUtf8(kFields) +
           QString::fromUtf8(kCommon).arg(CatalogueTableKeys());
}

QString commandHelp(const QString &command)
{
    // A name that fails all three tests, even an empty one, gets the text for fields, so unknown
    // commands have to be sorted out before the call. A new command needs a test here.
    const char *text = command == QLatin1String("export")  ? kExport
                       : command == QLatin1String("apply") ? kApply
                       : command == QLatin1String("diff")  ? kDiff
                                                           : kFields;
    return QString::fromUtf8(kUsage) + u'\n' + QString::fromUtf8(text) +
           QString::fromUtf8(kCommon).arg(CatalogueTableKeys());
}

QString version(const QString &number)
{
    return QStringLiteral("vz4cli %1\n").arg(number);
}

QString tryHelp(const QString &command)
{
    return command.isEmpty()
               ? QStringLiteral("使い方は 'vz4cli --help' で表示されます")
               : QStringLiteral("使い方は 'vz4cli help %1' で表示されます").arg(command);
}

QString commandNeeded()
{
    return QStringLiteral("コマンドを指定してください: export, apply, diff, fields");
}

// The command names are written out here and in commandNeeded, apart from the tests in
// commandHelp; a new command has to be added in each place.
QString unknownCommand(const QString &command)
{
    return QStringLiteral("不明なコマンド '%1' です（コマンド: export, apply, diff, fields, "
                          "help）")
        .arg(command);
}

QString unknownOption(const QString &option)
{
    return QStringLiteral("不明なオプション '%1' です").arg(option);
}

QString optionNeedsValue(const QString &option)
{
    return QStringLiteral("%1 には値が必要です").arg(option);
}

QString optionTakesNoValue(const QString &option)
{
    return QStringLiteral("%1 は値を取りません").arg(option);
}

QString optionGivenTwice(const QString &option)
{
    return QStringLiteral("%1 は一度だけ指定できます").arg(option);
}

QString argumentCount(const QString &command, const QString &expected)
{
    // expected runs straight on into the verb, so it brings its own particle: "apply" and
    // "ファイルを二つ" give "apply にはファイルを二つ指定します".
    return QStringLiteral("%1 には%2指定します").arg(command, expected);
}

QString unknownFormat(const QString &format, const QString &allowed)
{
    return QStringLiteral("不明な形式 '%1' です（%2）").arg(format, allowed);
}

QString unknownTable(const QString &table, const QString &tables)
{
    return QStringLiteral("不明な表 '%1' です（表: %2）").arg(table, tables);
}

QString csvHoldsOneTable()
{
    return QStringLiteral("CSV は一つの表を持ちます: --table で一つだけ指定してください");
}

QString excelNeedsCsv()
{
    return QStringLiteral("--excel は CSV の書き出しにだけ使えます（--format csv）");
}

QString userFileFromStandardInput(const QString &command)
{
    return QStringLiteral("%1 はユーザーファイルを標準入力から読めません（版をファイルの名前"
                          "から決め、書き込む先もその名前なので）")
        .arg(command);
}

QString twoExports()
{
    return QStringLiteral("diff で比べるもののうち、少なくとも一つはユーザーファイルにして"
                          "ください");
}

QString reading(const QString &path)
{
    return QStringLiteral("%1 を読み込んでいます").arg(path);
}

QString checking()
{
    return QStringLiteral("変更セットを検査しています");
}

QString changesNothing()
{
    return QStringLiteral("変更セットは何も変えません。何も書き込みませんでした");
}

QString dryRun(qsizetype fields, const QString &tables)
{
    // Markers are numbered by argument, not by place: the count fills "%1" although the tables
    // come first in the sentence. With 3 and "generals" it begins "試行のみ: generals の 3
    // 個のフィールドが変わります".
    return QStringLiteral("試行のみ: %2 の %1 個のフィールドが変わります。何も書き込みません"
                          "でした")
        .arg(fields)
        .arg(tables);
}

QString writing(const QString &tables)
{
    return QStringLiteral("%1 を書き込んでいます").arg(tables);
}

QString written(qsizetype fields, const QString &tables)
{
    return QStringLiteral("%2 の %1 個のフィールドを変更しました").arg(fields).arg(tables);
}

QString backupKept(const QString &path)
{
    return QStringLiteral("変更前のファイルは %1 に保存してあります").arg(path);
}

QString differ(qsizetype fields)
{
    return QStringLiteral("%1 個のフィールドが違います").arg(fields);
}

QString tableNotCompared(const QString &table, const QString &path)
{
    return QStringLiteral("%2 に表 %1 が見つからないため、この表は比べません").arg(table, path);
}

QString fileProblem(const QString &path, const QString &message)
{
    // Both texts are put in by one call, so a path that holds "%2" is kept as it is and does not
    // take in the message.
    return QStringLiteral("%1: %2").arg(path, message);
}

QString tableNotFound(const QString &table, const QString &path)
{
    return QStringLiteral("%2 に表 %1 が見つかりませんでした").arg(table, path);
}

QString editionsDiffer(const QString &a, const QString &editionA, const QString &b,
                       const QString &editionB)
{
    // All four arguments are strings, so the compiler cannot catch a wrong order: each path is
    // followed by its own edition.
    return QStringLiteral("%1 は %2 版、%3 は %4 版です。同じ版のファイルだけを比べられます")
        .arg(a, editionA, b, editionB);
}

QString changeSetRefused()
{
    return QStringLiteral("変更セットを受け付けられません。何も書き込みませんでした:");
}

QString exportUnreadable(const QString &path)
{
    return QStringLiteral("%1 を書き出しとして読めません:").arg(path);
}

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 を読めません: %2").arg(path, reason);
}

QString inputTooLarge(const QString &path, qint64 limit)
{
    return QStringLiteral("%1 は大きすぎます（読めるのは %2 バイトまで）").arg(path).arg(limit);
}

QString outputFailed(const QString &name, const QString &reason)
{
    // A name of "-" stands for standard output. The particle follows the Japanese word directly
    // but a file name after a space: "-" gives "標準出力に書き出せませんでした", and "a.csv" gives "a.csv
    // に書き出せませんでした".
    return QStringLiteral("%1に書き出せませんでした: %2")
        .arg(name == QLatin1String("-") ? QStringLiteral("標準出力") : name + u' ', reason);
}

} // namespace CliText

} // namespace vz4
