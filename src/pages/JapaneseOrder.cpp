#include "JapaneseOrder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>

namespace vz4 {

namespace JapaneseOrder {

namespace {

const QCollator &collator()
{
    static const QCollator japanese = [] {
        QCollator c(QLocale(QLocale::Japanese, QLocale::Japan));
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return japanese;
}

// Every load sorts the same names again; their collation keys are kept. A
// renamed entry adds its new name, so the cache is emptied once it grows well
// beyond the names of one file.
QCollatorSortKey sortKey(const QString &text)
{
    static QHash<QString, QCollatorSortKey> keys;
    constexpr qsizetype kMostKept = 8192;
    if (const auto found = keys.constFind(text); found != keys.cend()) {
        return *found;
    }
    if (keys.size() >= kMostKept) {
        keys.clear();
    }
    return *keys.insert(text, collator().sortKey(text));
}

} // namespace

// The one order of both the load's sort and a renamed entry's place: by the
// collation keys. (Wine's keys and its comparison of two texts disagree, so
// mixing the two would put a renamed entry where the load would not.)
bool before(const QString &a, const QString &b)
{
    const int order = sortKey(a).compare(sortKey(b));
    // Texts the collation holds equal still get one fixed order.
    return order != 0 ? order < 0 : a < b;
}

void sort(QList<ListEntry> &entries)
{
    struct Keyed
    {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        keyed.push_back({sortKey(entries[i].text), i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&entries](const Keyed &a, const Keyed &b) {
        const int order = a.key.compare(b.key);
        if (order != 0) {
            return order < 0;
        }
        return entries[a.index].text < entries[b.index].text;
    });
    QList<ListEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed &k : keyed) {
        sorted.append(std::move(entries[k.index]));
    }
    entries = std::move(sorted);
}

int sortedRow(const EntryList &list, const QString &text)
{
    int low = 0;
    int high = list.count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (before(text, list.text(mid))) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

} // namespace JapaneseOrder

} // namespace vz4
