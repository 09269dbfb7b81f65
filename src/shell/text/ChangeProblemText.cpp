/*
 * Turns one problem of a change set into a line of Japanese text: the place first, then the
 * reason. ChangeProblemText joins table, record and field into the place, and reasonText picks the
 * sentence by the problem's kind, with small helpers for ranges, code lists, quoted texts and JSON
 * error codes. The members value, limit, given and other change their meaning from kind to kind,
 * so a sentence here and the code that fills in the problem must agree on them.
 */
#include "ChangeProblemText.h"

#include "userfile/exchange/TableCatalogue.h"
#include "userfile/exchange/TableExport.h"

#include <QJsonParseError>

namespace vz4 {

namespace {

using Kind = ChangeProblem::Kind;

QString rangeText(qint64 min, qint64 max)
{
    return QStringLiteral("%1..%2").arg(min).arg(max);
}

// A text as an export writes it: in double quotes, escaped.
QString quoted(const QString &text)
{
    return ValueText(FieldValue::of(text));
}

// Range has no words of its own and gives an empty text. allowedText therefore handles it before
// calling, and a NotInList problem has to carry one of the other lists for its sentence to name
// anything.
QString listText(CodeList list)
{
    switch (list) {
    case CodeList::Range:
        return {};
    case CodeList::NamedCountries:
        return QStringLiteral("名前のある国の番号");
    case CodeList::NamedCitiesOrNone:
        return QStringLiteral("名前のある都市の番号か 80（不明）");
    case CodeList::NoneOrNamedCountries:
        return QStringLiteral("80（なし）か名前のある国の番号");
    }
    return {};
}

// What a field takes, for a value of the wrong form.
QString allowedText(const ChangeProblem &p)
{
    if (p.codeList != CodeList::Range) {
        return listText(p.codeList);
    }
    // Both limits at 0 stand for no stated range, which leaves just "整数"; 0 and 100 give "0..100
    // の整数".
    if (p.min == 0 && p.max == 0) {
        return QStringLiteral("整数");
    }
    return QStringLiteral("%1 の整数").arg(rangeText(p.min, p.max));
}

// The JSON reader's reason, by its code.
QString jsonReason(qint64 code)
{
    // The code travels as a plain integer in ChangeProblem::value and becomes Qt's enum again
    // here. A number that matches no case gets the general text at the end, as NoError does.
    switch (QJsonParseError::ParseError(code)) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("オブジェクトが閉じていません");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("キーの後に「:」がありません");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("配列が閉じていません");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("値の間に「,」がありません");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("値として読めません");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("数値の途中で終わっています");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("数値として読めません");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("文字列の「\\」の後が正しくありません");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("UTF-8 として読めない文字列があります");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("文字列が閉じていません");
    case QJsonParseError::MissingObject:
        return QStringLiteral("「,」の後にオブジェクトがありません");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("入れ子が深すぎます");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("大きすぎます");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("終わりの後に余分な文字があります");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("読めません");
}

QString reasonText(const ChangeProblem &p)
{
    switch (p.kind) {
    case Kind::MalformedJson:
        return QStringLiteral("JSON の書式が正しくありません（%1 行 %2 桁）: %3")
            .arg(p.line)
            .arg(p.column)
            .arg(jsonReason(p.value));
    case Kind::MalformedCsv:
        return QStringLiteral("CSV の書式が正しくありません（%1 行目）: 引用符が閉じていないか、"
                              "閉じた引用符の後にカンマがありません")
            .arg(p.line);
    case Kind::CsvCellCount:
        return QStringLiteral("%1 行目のセルは %2 個ですが、見出し行は %3 列です")
            .arg(p.line)
            .arg(p.value)
            .arg(p.limit);
    case Kind::CsvNoHeader:
        return QStringLiteral("CSV に見出し行がありません");
    case Kind::CsvTableUnknown:
        // The header comes from the input and may itself hold "%2". arg with two strings fills
        // both places in one pass, so the text put in is not searched for markers again.
        return QStringLiteral("見出し行（%1）の列をすべて持つ表が一つに決まりません。--table で"
                              "表を指定してください（表: %2）")
            .arg(p.given, CatalogueTableKeys());
    case Kind::TooLarge:
        return QStringLiteral("変更セットが大きすぎます（%1 バイト、読めるのは %2 バイトまで）")
            .arg(p.value)
            .arg(p.limit);
    case Kind::RepeatedKey: {
        const QString where = p.line > 0 && p.column == 0
                                  ? QStringLiteral("見出し行")
                                  : (p.other.isEmpty() ? QStringLiteral("最上位のオブジェクト")
                                                       : QStringLiteral("「%1」").arg(p.other));
        return QStringLiteral("キー %1 が%2に二度あります。どちらの値を使うか決められません")
            .arg(quoted(p.given), where);
    }
    case Kind::NewerFormat:
        return QStringLiteral("形式 %1 はこの vz4cli より新しい形式です（読めるのは形式 %2 まで）")
            .arg(p.value)
            .arg(kExportFormat);
    case Kind::NotAnObject:
        return QStringLiteral("変更セットは JSON のオブジェクトでなければなりません");
    case Kind::OtherEdition:
        // given is the edition the change set names and other is that of the file. Both are
        // strings, so swapping them would still compile and reverse the meaning.
        return QStringLiteral("変更セットは %1 版用ですが、ファイルは %2 版です")
            .arg(quoted(p.given), quoted(p.other));
    case Kind::BasesNotAnObject:
        return QStringLiteral("\"bases\" はオブジェクトでなければなりません");
    case Kind::TablesNotAnObject:
        return QStringLiteral("\"tables\" はオブジェクトでなければなりません");
    case Kind::UnknownKey:
        return QStringLiteral("不明なキー %1 です（使えるキー: \"format\", \"tool\", "
                              "\"edition\", \"bases\", \"tables\"）")
            .arg(quoted(p.given));
    case Kind::TableNotAnArray:
        return QStringLiteral("レコードの配列でなければなりません");
    case Kind::TableNotInFile:
        return QStringLiteral("この表はファイルの中に見つかりませんでした");
    case Kind::UnknownTable:
        return QStringLiteral("不明な表です（表: %1）").arg(CatalogueTableKeys());
    case Kind::RecordNotAnObject:
        return QStringLiteral("レコードは JSON のオブジェクトでなければなりません");
    case Kind::RecordNumberWrong:
        // An empty given means that the record has no "no" at all; otherwise given is the value
        // found and goes in as it stands, without quoted.
        if (p.given.isEmpty()) {
            return QStringLiteral("レコードに \"no\"（レコード番号 %1）がありません")
                .arg(rangeText(p.min, p.max));
        }
        return QStringLiteral("\"no\" の %1 はレコード番号（%2 の整数）ではありません")
            .arg(p.given, rangeText(p.min, p.max));
    case Kind::RecordTwice:
        return QStringLiteral("このレコードが二度あります");
    case Kind::RecordNotListed:
        return QStringLiteral("画面の一覧にないレコードなので変更できません");
    case Kind::UnknownField:
        return QStringLiteral("不明なフィールドです（この表のフィールド: %1）").arg(p.other);
    case Kind::NotAText:
        return QStringLiteral("%1 は文字列ではありません（名前は文字列で指定します）").arg(p.given);
    case Kind::NotAWholeNumber:
        return QStringLiteral("%1 は整数ではありません（使える値: %2）")
            .arg(p.given, allowedText(p));
    case Kind::NotAFlag:
        return QStringLiteral("%1 は true でも false でもありません").arg(p.given);
    case Kind::FieldFixed:
        return QStringLiteral(
                   "画面に表示されるだけで変更できないフィールドです（指定された値: %1）")
            .arg(p.given);
    case Kind::OutsideRange:
        return QStringLiteral("%1 は範囲 %2 の外です").arg(p.value).arg(rangeText(p.min, p.max));
    // The list's words take the place of a range: 200 with NoneOrNamedCountries gives "200
    // は80（なし）か名前のある国の番号ではありません".
    case Kind::NotInList:
        return QStringLiteral("%1 は%2ではありません").arg(p.value).arg(listText(p.codeList));
    case Kind::NotACode:
        return QStringLiteral("%1 はコード %2 のどれでもありません")
            .arg(p.value)
            .arg(rangeText(p.min, p.max));
    case Kind::NameTooLong:
        return QStringLiteral("%1 は %2 文字より長い名前です").arg(quoted(p.given)).arg(p.limit);
    case Kind::NameSpaceAtEnd:
        return QStringLiteral("%1 は空白で始まるか終わっています（画面では空白を取り除きます）")
            .arg(quoted(p.given));
    case Kind::NameEmpty:
        return QStringLiteral("空の名前は書き込まれません（レコードはファイルの中で元の名前の"
                              "ままになります）");
    case Kind::NamePlaceholder:
        return QStringLiteral("%1 は名前のないレコードを表す文字列なので書き込まれません")
            .arg(quoted(p.given));
    case Kind::NameNotEncodable:
        return QStringLiteral("%1 はコードページ 932（Shift-JIS）で書けません（読み戻すと %2 に"
                              "なります）")
            .arg(quoted(p.given), quoted(p.other));
    case Kind::NameControlCharacter:
        return QStringLiteral("%1 は制御文字（U+0000～U+001F、U+007F）を含むので名前に使えません")
            .arg(quoted(p.given));
    case Kind::PlaceholderUnnamed:
        return QStringLiteral("新しいレコードのためのプレースホルダーです。名前が付いたときだけ"
                              "書き込まれるので、同じ変更セットで名前を付けてください");
    case Kind::NameTaken:
        return QStringLiteral("%1 はすでにレコード %2 の名前です")
            .arg(quoted(p.given))
            .arg(p.otherRecord);
    }
    // Every case above returns, so only a kind without a case gets here. As the switch has no
    // default, a compiler can warn when a Kind is added without a sentence.
    return {};
}

} // namespace

QString ChangeProblemText(const ChangeProblem &problem)
{
    QString where = problem.table;
    // Record numbers include 0, so a negative number is what means no record: "generals" with
    // record 0 gives "generals 0".
    if (problem.record >= 0) {
        where += u' ' + QString::number(problem.record);
    }
    // The space goes in only after something, so a field without a table or record does not start
    // the line with a blank.
    if (!problem.field.isEmpty()) {
        where += (where.isEmpty() ? QString() : QStringLiteral(" ")) + problem.field;
    }
    const QString reason = reasonText(problem);
    // With no table, record or field the reason stands alone, without the colon.
    return where.isEmpty() ? reason : where + QLatin1String(": ") + reason;
}

} // namespace vz4
