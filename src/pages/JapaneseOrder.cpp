#include "JapaneseOrder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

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

namespace {

// The order of the texts of one list: the index of the entry in each row.
struct Ordering
{
    QStringList texts; // in the order they were given
    std::vector<qsizetype> order;
};

std::vector<qsizetype> orderOf(const QList<ListEntry> &entries)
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
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
    for (const Keyed &k : keyed) {
        order.push_back(k.index);
    }
    return order;
}

bool sameTexts(const QStringList &texts, const QList<ListEntry> &entries)
{
    if (texts.size() != entries.size()) {
        return false;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i) != entries.at(i).text) {
            return false;
        }
    }
    return true;
}

// The order of entries' texts. Every load, "ソート順" and store sorts each
// list's texts again, mostly the very texts of the time before: the orders of
// the last few lists are kept and given again for the same texts.
const std::vector<qsizetype> &orderFor(const QList<ListEntry> &entries)
{
    static std::array<Ordering, 4> kept; // the newest first
    for (size_t k = 0; k < kept.size(); ++k) {
        if (!kept[k].texts.isEmpty() && sameTexts(kept[k].texts, entries)) {
            std::rotate(kept.begin(), kept.begin() + qsizetype(k), kept.begin() + qsizetype(k) + 1);
            return kept.front().order;
        }
    }
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    Ordering &made = kept.front();
    made.texts.clear();
    made.texts.reserve(entries.size());
    for (const ListEntry &entry : entries) {
        made.texts.append(entry.text);
    }
    made.order = orderOf(entries);
    return made.order;
}

} // namespace

void sort(QList<ListEntry> &entries)
{
    if (entries.size() < 2) {
        return;
    }
    const std::vector<qsizetype> &order = orderFor(entries);
    QList<ListEntry> sorted;
    sorted.reserve(entries.size());
    for (const qsizetype index : order) {
        sorted.append(std::move(entries[index]));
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
