#include "ChangeProblemText.h"

#include "TableCatalogue.h"
#include "TableExport.h"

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

QString listText(CodeList list)
{
    switch (list) {
    case CodeList::Range:
        return {};
    case CodeList::NamedCountries:
        return QStringLiteral("the number of a country with a name");
    case CodeList::NamedCitiesOrNone:
        return QStringLiteral("the number of a city with a name, or 80");
    case CodeList::NoneOrNamedCountries:
        return QStringLiteral("80 or the number of a country with a name");
    }
    return {};
}

QString reasonText(const ChangeProblem &p)
{
    switch (p.kind) {
    case Kind::MalformedJson:
        return QStringLiteral("malformed JSON at line %1, column %2: %3")
            .arg(p.line)
            .arg(p.column)
            .arg(p.other);
    case Kind::NotAnObject:
        return QStringLiteral("the change set must be a JSON object");
    case Kind::OtherEdition:
        return QStringLiteral("the change set is for the edition %1, the file is %2")
            .arg(quoted(p.given), p.other);
    case Kind::BasesNotAnObject:
        return QStringLiteral("\"bases\" must be an object");
    case Kind::TablesNotAnObject:
        return QStringLiteral("\"tables\" must be an object");
    case Kind::UnknownKey:
        return QStringLiteral("unknown key %1 (the change set holds \"edition\", \"bases\" "
                              "and \"tables\")")
            .arg(quoted(p.given));
    case Kind::TableNotAnArray:
        return QStringLiteral("must be an array of records");
    case Kind::TableNotInFile:
        return QStringLiteral("this table was not found in the file");
    case Kind::UnknownTable:
        return QStringLiteral("unknown table (the tables are %1)").arg(CatalogueTableKeys());
    case Kind::RecordNotAnObject:
        return QStringLiteral("a record must be a JSON object");
    case Kind::RecordNumberWrong:
        return QStringLiteral("a record needs \"no\", its record number %1")
            .arg(rangeText(p.min, p.max));
    case Kind::RecordTwice:
        return QStringLiteral("the record is given twice");
    case Kind::RecordNotListed:
        return QStringLiteral("the page does not list this record, so it cannot be changed");
    case Kind::UnknownField:
        return QStringLiteral("unknown field");
    case Kind::NotAText:
        return QStringLiteral("must be a text");
    case Kind::NotAWholeNumber:
        return QStringLiteral("must be a whole number");
    case Kind::FieldFixed:
        return QStringLiteral("the page shows this field but cannot change it");
    case Kind::OutsideRange:
        return QStringLiteral("%1 is outside %2").arg(p.value).arg(rangeText(p.min, p.max));
    case Kind::NotInList:
        return QStringLiteral("%1 is not %2").arg(p.value).arg(listText(p.codeList));
    case Kind::NotACode:
        return QStringLiteral("%1 is not among the codes %2")
            .arg(p.value)
            .arg(rangeText(p.min, p.max));
    case Kind::NameTooLong:
        return QStringLiteral("%1 is longer than %2 characters").arg(quoted(p.given)).arg(p.limit);
    case Kind::NameSpaceAtEnd:
        return QStringLiteral("%1 begins or ends with a space, which the page removes")
            .arg(quoted(p.given));
    case Kind::NameEmpty:
        return QStringLiteral("an empty name is never written: the record would keep its old "
                              "name in the file");
    case Kind::NamePlaceholder:
        return QStringLiteral("%1 stands for an unnamed record and is never written")
            .arg(quoted(p.given));
    case Kind::NameNotEncodable:
        return QStringLiteral("%1 cannot be written in code page 932 (Shift-JIS): it would read "
                              "back as %2")
            .arg(quoted(p.given), quoted(p.other));
    case Kind::PlaceholderUnnamed:
        return QStringLiteral("this is the placeholder for a new record: it is written only "
                              "once it has a name, so give it one in the same change set");
    case Kind::NameTaken:
        return QStringLiteral("%1 is already the name of record %2")
            .arg(quoted(p.given))
            .arg(p.otherRecord);
    }
    return {};
}

} // namespace

QString ChangeProblemText(const ChangeProblem &problem)
{
    QString where = problem.table;
    if (problem.record >= 0) {
        where += u' ' + QString::number(problem.record);
    }
    if (!problem.field.isEmpty()) {
        where += u' ' + problem.field;
    }
    const QString reason = reasonText(problem);
    return where.isEmpty() ? reason : where + QLatin1String(": ") + reason;
}
