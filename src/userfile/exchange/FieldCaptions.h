#pragma once

#include "userfile/exchange/ValueCaptions.h"
#include "userfile/tables/FieldRules.h"

#include <QList>
#include <QString>

namespace vz4 {

// The caption a page shows beside a field ("忠誠" for a general's loyalty); an
// element of an array of fields ("skill[3]", "cultureLevel[0]") has its own
// where the page gives it one. Empty for a field no caption names.
QString FieldCaption(FieldId field, int element = -1);
// The caption of a table's record number ("都市No"), by table key; empty for
// a table that shows none.
QString RecordNumberCaption(const QString &table);
// The same by table and export key ("generals", "loyalty").
QString FieldCaption(const QString &table, const QString &field);

// The codes of a field shown in a fixed combo box, by the value the field
// holds (a lifespan 0..15, not the byte's 8-steps), with the captions the
// combo box shows; empty for any other field.
QList<ValueEntry> FieldCodes(FieldId field);
QList<ValueEntry> FieldCodes(const QString &table, const QString &field);

} // namespace vz4
