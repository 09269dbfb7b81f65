#pragma once

#include "ValueCaptions.h"

#include <QList>
#include <QString>

// The caption a page shows beside a field, by table and export key
// ("generals", "loyalty": "忠誠"); an element of an array of fields
// ("skill[3]", "cultureLevel[0]") has its own where the page gives it one.
// Empty for a key no page shows.
QString FieldCaption(const QString &table, const QString &field);

// The codes of a field shown in a fixed combo box, by the value the field
// holds (a lifespan 0..15, not the byte's 8-steps), with the captions the
// combo box shows; empty for any other field.
QList<ValueEntry> FieldCodes(const QString &table, const QString &field);
