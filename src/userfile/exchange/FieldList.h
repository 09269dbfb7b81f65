#pragma once

#include "userfile/exchange/TableCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vz4 {

// Every field of the tables given (every table when none is), as the
// catalogue describes it: the export key, the caption the page shows, the
// kind (number, code, bits, name), the range or the codes with their
// captions, the room of a name, whether a change set may change it, and the
// editions that have it.

// One line per field, its columns split by tabs.
QByteArray FieldListText(const QList<const CatalogueTable *> &tables);
// UTF-8 JSON: the format number, the tool (when given), then one array of
// fields per table.
QByteArray FieldListJson(const QList<const CatalogueTable *> &tables, const QString &tool = {});

} // namespace vz4
