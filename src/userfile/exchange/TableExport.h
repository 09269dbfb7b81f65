#pragma once

#include "TableCatalogue.h"
#include "UserFileIo.h"

#include <QByteArray>
#include <QString>

// True when the file holds the table: the fixed play fields always, a table
// only when its base was found at load.
bool TableInFile(const CatalogueTable &table, const EditionProfile &profile);

// "plain" or "pk", as exports and change sets name the editions.
QString EditionKey(Edition edition);

// The edition, the table bases, then every table the file holds (or only
// one), each as an array of the records its page lists, one record per line
// with its fields in page order. UTF-8 JSON.
QByteArray ExportTablesJson(const LoadedUserFile &file, const CatalogueTable *only = nullptr);

// One table as UTF-8 CSV: a header row of field keys, then one row per listed record.
QByteArray ExportTableCsv(const LoadedUserFile &file, const CatalogueTable &table);

// The text of a value as an export writes it: a number in decimal, a name as
// a JSON string.
QString ValueText(const FieldValue &value);
