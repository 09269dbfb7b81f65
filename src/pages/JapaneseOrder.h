#pragma once

#include "pages/EntryList.h"

#include <QList>
#include <QString>

namespace vz4 {

// The order of the sorted record lists (cities, generals, queens): the
// system's Japanese collation, whatever the user's locale. On Windows that is
// Windows' own, the order a Windows list box shows on a Japanese system; on
// Linux it is ICU's. Both follow the rules of Japanese dictionaries (kana by
// the syllabary, hiragana with katakana, a voiced kana right after its plain
// one, kanji after kana) and differ only in fine points.
namespace JapaneseOrder {

// Sorts entries by their text; equal texts keep their order.
void sort(QList<ListEntry> &entries);
// The row at which text belongs in a list already in this order: behind every
// entry that sorts before it or equal to it.
int sortedRow(const EntryList &list, const QString &text);
// Whether a sorts before b.
bool before(const QString &a, const QString &b);

} // namespace JapaneseOrder

} // namespace vz4
