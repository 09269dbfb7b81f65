#pragma once

#include "userfile/UserFileIo.h"
#include "userfile/exchange/TableCatalogue.h"
#include "userfile/exchange/UserFileDiff.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vz4 {

// Why one part of a change set cannot be taken. record is -1 and field empty
// where the reason concerns a whole table or the whole change set; the
// members below field hold what the kind names.
struct ChangeProblem
{
    enum class Kind {
        MalformedJson,        // line, column; other: the parser's reason
        MalformedCsv,         // line: a quote not closed, or not followed by a comma
        CsvCellCount,         // line; value: the row's cells; limit: the header's
        CsvNoHeader,          // the CSV holds no header row
        CsvTableUnknown,      // the header's columns fit no one table: given: the header
        TooLarge,             // value: the size read; limit: the largest taken
        RepeatedKey,          // given: the key; other: the object's place
        NewerFormat,          // value: the change set's "format"
        NotAnObject,          // the change set is no JSON object
        OtherEdition,         // given: the change set's edition; other: the file's
        BasesNotAnObject,     // "bases"
        TablesNotAnObject,    // "tables"
        UnknownKey,           // given: the key
        TableNotAnArray,      // a table's records are no array
        TableNotInFile,       // the file holds no such table
        UnknownTable,         // table: the key given
        RecordNotAnObject,    // a record is no JSON object
        RecordNumberWrong,    // given: the "no" as JSON, empty when there is none; min..max
        RecordTwice,          // the record is given twice
        RecordNotListed,      // the page does not list the record
        UnknownField,         // field: the key given; other: the table's field keys
        NotAText,             // a name given as something else; given: the value as JSON
        NotAWholeNumber,      // a number field given something else; given: the value
        NotAFlag,             // "placeholder" given something but true or false
        FieldFixed,           // the page shows the field but cannot change it
        OutsideRange,         // value outside min..max
        NotInList,            // value not among codeList
        NotACode,             // value not among the codes min..max
        NameTooLong,          // given: the name; limit
        NameSpaceAtEnd,       // given: the name
        NameEmpty,            // an empty name the store would skip
        NamePlaceholder,      // given: the placeholder's name
        NameNotEncodable,     // given: the name; other: the name as it would read back
        NameControlCharacter, // given: the name, which holds U+0000..U+001F or U+007F
        PlaceholderUnnamed,   // the placeholder changed but not named
        NameTaken,            // given: the name; otherRecord: the record that has it
    };

    Kind kind = Kind::NotAnObject;
    QString table;
    int record = -1;
    QString field;
    qint64 value = 0;
    qint64 min = 0;
    qint64 max = 0;
    CodeList codeList = CodeList::Range;
    int limit = 0;
    int otherRecord = -1;
    int line = 0;
    int column = 0;
    QString given;
    QString other;
};

struct ChangePlan
{
    QList<ChangeProblem> problems; // every one found; nothing may be written while there is one
    QList<FieldChange> changes;    // by table in export order, record, field in page order
    ScenarioModel model;           // the loaded model with the changes made
    WriteTargets targets;          // the tables that change

    bool ok() const { return problems.isEmpty(); }
};

// The largest change set taken, in bytes: an export of every table of the
// PK edition is about 400 KB.
inline constexpr qint64 kChangeSetLimit = 64 * 1024 * 1024;

// Checks a change set (the JSON of an export, holding only the records and
// fields that change) against the loaded file as the pages check their
// edits: only listed records and fields the page can change, values in the
// page field's range or among the codes its list offers, names within the
// table's limit, not taken by another listed record and writable in code
// page 932. A value equal to the loaded one is no change and is not checked
// further, so an unchanged export is an empty plan. Every key is given once
// in each object. A placeholder record that is left unnamed and shows what
// the export of the changed file would show (a copy of the record before it)
// is no change.
ChangePlan PlanChanges(const LoadedUserFile &file, QByteArrayView json);

// The same for a CSV of one table with the columns of its export (any of
// them, "no" among them): the table named, or when none is, the one table
// that has every column of the header. A guarded name cell loses its guard.
ChangePlan PlanCsvChanges(const LoadedUserFile &file, QByteArrayView csv,
                          const CatalogueTable *table = nullptr);

// The fields in which the records an export (JSON) shows differ from the
// file, from the file's values to the export's, without the page's rules:
// problems only where the text is no export. An unnamed placeholder in both
// is not compared: it shows a copy of the record before it. The plan holds
// only changes; its model is the file's.
ChangePlan CompareWithExport(const LoadedUserFile &file, QByteArrayView json);

// Writes the plan's tables into the file through the one store the window
// uses. The plan must be ok and hold changes.
StoreOutcome StorePlannedChanges(const LoadedUserFile &file, const ChangePlan &plan);

} // namespace vz4
