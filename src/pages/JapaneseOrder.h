#pragma once

#include "EntryList.h"

#include <QList>
#include <QString>

// The order of the sorted record lists (cities, generals, queens): Japanese
// collation, the same on every machine whatever the user's locale.
namespace JapaneseOrder {

// Sorts entries by their text; equal texts keep their order.
void sort(QList<ListEntry> &entries);
// The row at which text belongs in a list already in this order: behind every
// entry that sorts before it or equal to it.
int sortedRow(const EntryList &list, const QString &text);
// Whether a sorts before b.
bool before(const QString &a, const QString &b);

} // namespace JapaneseOrder
