#pragma once

#include "userfile/UserFileIo.h"
#include "userfile/exchange/TableCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vz4 {

// The number of the export's form, written as "format": a reader that meets
// a higher number knows the export has keys or meanings it may not know.
inline constexpr int kExportFormat = 1;

// True when the file holds the table: the fixed play fields always, a table
// only when its base was found at load.
bool TableInFile(const CatalogueTable &table, const EditionProfile &profile);

// "plain" or "pk", as exports and change sets name the editions.
QString EditionKey(Edition edition);

// The format number, the tool (when given), the edition, the table bases,
// then every table the file holds (or only those given), each as an array of
// the records its page lists, one record per line with its fields in page
// order; the placeholder of a new general or queen carries
// "placeholder": true after its "no". UTF-8 JSON.
QByteArray ExportTablesJson(const LoadedUserFile &file,
                            const QList<const CatalogueTable *> &only = {},
                            const QString &tool = {});

// Plain CSV is UTF-8 with LF line ends; the spreadsheet form starts with a
// byte order mark and ends its lines with CR LF, as spreadsheet programs
// expect of a CSV they open directly.
enum class CsvStyle { Plain, Spreadsheet };

// One table as CSV: a header row of field keys, then one row per listed
// record. A name that a spreadsheet would take as a formula is guarded.
QByteArray ExportTableCsv(const LoadedUserFile &file, const CatalogueTable &table,
                          CsvStyle style = CsvStyle::Plain);

// A name as a CSV cell holds it: one apostrophe before a name that begins
// with "=", "+", "-", "@", a tab or a carriage return (which spreadsheet
// programs would run as a formula), or with an apostrophe itself (so that
// the guard can always be taken off again). Numbers are never guarded.
QString CsvGuarded(const QString &text);
// The name a guarded cell stands for: exactly the guard taken off.
QString CsvUnguarded(const QString &cell);

// The text of a value as an export writes it: a number in decimal, a name as
// a JSON string.
QString ValueText(const FieldValue &value);

} // namespace vz4
