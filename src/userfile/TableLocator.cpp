#include "TableLocator.h"

#include "userfile/TableLayout.h"
#include "userfile/TableRegistry.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vz4 {

namespace {

// The Shift-JIS bytes of the names searched for.
constexpr char kLondon[] = "\x83\x8D\x83\x93\x83\x68\x83\x93"; // ロンドン
constexpr char kParis[] = "\x83\x70\x83\x8A";                  // パリ
constexpr char kCologne[] = "\x83\x50\x83\x8B\x83\x93";        // ケルン
constexpr char kStandbyPattern[] = "\xFF\xFF\xFF\xFF\x64\x64\x64\x64\xFF\xFF\xFF\xFF";

template <qsizetype N> constexpr QByteArrayView literalBytes(const char (&text)[N])
{
    return QByteArrayView(text, N - 1);
}

// Cities 1 and 2 stand one and two city records behind city 0.
constexpr qint64 kCityStride = 9298;
constexpr qint64 kPkDefaultCityBase = 125597;
// The standby table starts this far behind its marker, the country table
// this far behind the standby table.
constexpr qint64 kStandbyFromPattern = 176;
constexpr qint64 kCountriesFromStandby = 825541;

// Offset of the first occurrence of needle in haystack, or -1. The scan
// looks for one byte of the needle (its anchor, chosen to be rare in the file)
// with memchr, which is far quicker over a whole file than a byte-by-byte
// search, and compares the needle around each hit. Candidates come in rising
// order, so the first match is the first occurrence.
qint64 findFirst(QByteArrayView haystack, QByteArrayView needle, qsizetype anchor)
{
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    if (m == 0 || m > n || anchor < 0 || anchor >= m) {
        return -1;
    }
    const char *data = haystack.data();
    const char key = needle[anchor];
    const qsizetype lastAnchorPos = n - m + anchor;
    qsizetype from = anchor;
    while (from <= lastAnchorPos) {
        const void *hit = std::memchr(data + from, key, size_t(lastAnchorPos - from + 1));
        if (hit == nullptr) {
            return -1;
        }
        const qsizetype hitPos = static_cast<const char *>(hit) - data;
        const qsizetype candidate = hitPos - anchor;
        if (std::memcmp(data + candidate, needle.data(), size_t(m)) == 0) {
            return candidate;
        }
        from = hitPos + 1;
    }
    return -1;
}

void setFixed(EditionProfile &profile, TableId id, qint64 base, int stride)
{
    TableLocation &t = profile.table(id);
    t.base = base;
    t.stride = stride;
    t.records = TablePartOf(id).records(profile.edition);
    t.valid = true;
}

// [first, end) lies inside a file of size bytes.
bool rangeInside(qint64 first, qint64 end, qint64 size)
{
    return first >= 0 && first <= end && end <= size;
}

// The bytes from the first a table's records touch to the end of the last
// one's, [first, end).
std::pair<qint64, qint64> stretchOf(const EditionProfile &profile, TableId id)
{
    const TableLocation &t = profile.table(id);
    const RecordSpan span = Layout::recordSpan(id, profile.edition);
    return {t.base + span.low, t.base + qint64(t.records - 1) * t.stride + span.high};
}

// Whether spans, sorted by their first bytes, each end before the next begins.
bool sortedApart(const std::vector<std::pair<qint64, qint64>> &spans)
{
    for (size_t k = 1; k < spans.size(); ++k) {
        if (spans[k].first < spans[k - 1].second) {
            return false;
        }
    }
    return true;
}

} // namespace

Edition DetectEdition(const QString &path)
{
    // The file name is what follows the last separator; a name brought from
    // Windows may use "\\" on any system.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QStringView name = QStringView(path).mid(cut + 1);
    return name.endsWith(u".vzp", Qt::CaseInsensitive) ? Edition::Pk : Edition::Plain;
}

QByteArrayView StandbyPattern()
{
    return literalBytes(kStandbyPattern);
}

EditionProfile FixedTables(Edition edition)
{
    EditionProfile profile;
    profile.edition = edition;
    const bool pk = edition == Edition::Pk;
    setFixed(profile, TableId::Regions, pk ? 106 : 96, 20);
    setFixed(profile, TableId::ItemNames, pk ? 1876 : 1866, 26);
    setFixed(profile, TableId::TroopTypes, pk ? 3956 : 3946, pk ? 18 : 16);
    setFixed(profile, TableId::Generals, pk ? 4392 : 4318, pk ? 57 : 55);
    setFixed(profile, TableId::Queens, pk ? 32890 : 31816, 28);
    return profile;
}

EditionProfile LocateTables(QByteArrayView bytes, Edition edition)
{
    EditionProfile profile = FixedTables(edition);
    const bool pk = edition == Edition::Pk;

    // City table: found by the name of its first city. The PK edition falls
    // back to the second and third city, then to the usual place.
    TableLocation &cities = profile.table(TableId::Cities);
    cities.stride = static_cast<int>(kCityStride);
    cities.records = TablePartOf(TableId::Cities).records(edition);
    if (const qint64 p = findFirst(bytes, literalBytes(kLondon), 1); p >= 0) {
        cities.base = p;
        cities.valid = true;
        profile.cityAnchorFound = true;
    } else if (pk) {
        cities.valid = true;
        if (const qint64 paris = findFirst(bytes, literalBytes(kParis), 3); paris >= 0) {
            cities.base = paris - kCityStride;
            profile.cityAnchorFound = true;
        } else if (const qint64 cologne = findFirst(bytes, literalBytes(kCologne), 3);
                   cologne >= 0) {
            cities.base = cologne - 2 * kCityStride;
            profile.cityAnchorFound = true;
        } else {
            cities.base = kPkDefaultCityBase;
        }
    }

    // Standby table behind its marker, country table at a fixed distance
    // behind that; neither has a usable place without the marker.
    TableLocation &standby = profile.table(TableId::Standby);
    standby.stride = 5;
    standby.records = TablePartOf(TableId::Standby).records(edition);
    TableLocation &countries = profile.table(TableId::Countries);
    countries.stride = pk ? 348 : 306;
    countries.records = TablePartOf(TableId::Countries).records(edition);
    if (const qint64 p = findFirst(bytes, StandbyPattern(), 4); p >= 0) {
        profile.standbyPatternFound = true;
        standby.base = p + kStandbyFromPattern;
        standby.valid = true;
        countries.base = standby.base + kCountriesFromStandby;
        countries.valid = true;
    }
    return profile;
}

bool ProfileFitsFile(const EditionProfile &profile, qint64 fileSize)
{
    for (int i = 0; i < kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        const TableLocation &t = profile.table(id);
        if (!t.valid || t.records <= 0) {
            continue;
        }
        const auto [first, end] = stretchOf(profile, id);
        if (!rangeInside(first, end, fileSize)) {
            return false;
        }
    }
    // The play date (58 to 60) and the play countries (64 to 71), whose one
    // record stands at offset 0.
    for (const TablePart &part : kTableParts) {
        if (!part.table) {
            const RecordSpan span = part.span(profile.edition);
            if (!rangeInside(span.low, span.high, fileSize)) {
                return false;
            }
        }
    }
    if (profile.isPk()) {
        const qint64 lastCopy = Layout::kPkPlayCountryCopyPos +
                                (Layout::kPlayCountrySlots - 1) * Layout::kPkPlayCountryCopyStride;
        if (!rangeInside(Layout::kPkPlayCountryCopyPos, lastCopy + 1, fileSize)) {
            return false;
        }
    }
    return true;
}

bool FixedFieldsFitFile(const EditionProfile &profile, qint64 fileSize)
{
    EditionProfile fixed = profile;
    for (TableId searched : {TableId::Cities, TableId::Standby, TableId::Countries}) {
        fixed.table(searched).valid = false;
    }
    return ProfileFitsFile(fixed, fileSize);
}

namespace {

// Puts spans in order when each run of them is in order and the runs, taken
// by their first spans, do not interleave: the order a sort of all of them
// gives. False, with spans as they were, otherwise.
bool sortRuns(std::vector<std::pair<qint64, qint64>> &spans,
              std::vector<std::pair<size_t, size_t>> runs)
{
    const auto at = [&spans](size_t k) { return spans.begin() + std::ptrdiff_t(k); };
    for (const auto &[begin, end] : runs) {
        if (!std::is_sorted(at(begin), at(end))) {
            return false;
        }
    }
    std::sort(runs.begin(), runs.end(),
              [&spans](const auto &a, const auto &b) { return spans[a.first] < spans[b.first]; });
    std::vector<std::pair<qint64, qint64>> ordered;
    ordered.reserve(spans.size());
    for (const auto &[begin, end] : runs) {
        ordered.insert(ordered.end(), at(begin), at(end));
    }
    if (!std::is_sorted(ordered.begin(), ordered.end())) {
        return false;
    }
    spans.swap(ordered);
    return true;
}

// The quick verdict of TablesApart: true when each table's records, and the
// play-country copies, lie at least their width apart (so none touches the
// next) and the whole stretches they cover, with the play fields, lie apart
// from one another. False says nothing: interleaved tables may still keep
// apart, which only a look at every record tells.
bool stretchesApart(const EditionProfile &profile)
{
    using Span = std::pair<qint64, qint64>;
    std::vector<Span> stretches;
    stretches.reserve(kTableParts.size() + 1);
    for (const TablePart &part : kTableParts) {
        if (!part.table) {
            const RecordSpan span = part.span(profile.edition);
            stretches.emplace_back(span.low, span.high);
        }
    }
    if (profile.isPk()) {
        static_assert(Layout::kPkPlayCountryCopyStride >= 1);
        stretches.emplace_back(
            Layout::kPkPlayCountryCopyPos,
            Layout::kPkPlayCountryCopyPos +
                (Layout::kPlayCountrySlots - 1) * Layout::kPkPlayCountryCopyStride + 1);
    }
    for (int i = 0; i < kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        const TableLocation &t = profile.table(id);
        if (!t.valid || t.records <= 0) {
            continue;
        }
        const RecordSpan span = Layout::recordSpan(id, profile.edition);
        if (t.stride <= 0 || t.stride < span.high - span.low) {
            return false;
        }
        stretches.push_back(stretchOf(profile, id));
    }
    std::sort(stretches.begin(), stretches.end());
    return sortedApart(stretches);
}

} // namespace

bool TablesApart(const EditionProfile &profile)
{
    // The searched tables in the order the game writes them: the city and the
    // standby tables behind the queens, the country table behind both. The
    // tables at fixed places come in that order by their bases.
    for (const auto &[table, before] :
         {std::pair{TableId::Cities, TableId::Queens}, std::pair{TableId::Standby, TableId::Queens},
          std::pair{TableId::Countries, TableId::Cities},
          std::pair{TableId::Countries, TableId::Standby}}) {
        if (profile.isValid(table) && profile.isValid(before) &&
            stretchOf(profile, table).first < stretchOf(profile, before).second) {
            return false;
        }
    }

    if (stretchesApart(profile)) {
        return true;
    }
    // No byte read or written for one record or field is one of another's:
    // every record's touched bytes, the play fields and, in PK, the
    // play-country copies, sorted by their first byte, each ending before
    // the next begins.
    using Span = std::pair<qint64, qint64>;
    std::vector<Span> spans;
    spans.reserve(1300);
    // Each table's records, and the play-country copies, come in the order of
    // their places: runs already sorted, one sort of the whole is needed only
    // where runs interleave.
    std::vector<std::pair<size_t, size_t>> runs; // [begin, end) in spans
    size_t runBegin = 0;
    const auto endRun = [&] {
        if (spans.size() > runBegin) {
            runs.emplace_back(runBegin, spans.size());
        }
        runBegin = spans.size();
    };
    for (const TablePart &part : kTableParts) {
        if (!part.table) {
            const RecordSpan span = part.span(profile.edition);
            spans.emplace_back(span.low, span.high);
            endRun();
        }
    }
    if (profile.isPk()) {
        for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
            const qint64 pos = Layout::kPkPlayCountryCopyPos + j * Layout::kPkPlayCountryCopyStride;
            spans.emplace_back(pos, pos + 1);
        }
    }
    endRun();
    for (int i = 0; i < kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        const TableLocation &t = profile.table(id);
        if (!t.valid) {
            continue;
        }
        const RecordSpan span = Layout::recordSpan(id, profile.edition);
        for (int r = 0; r < t.records; ++r) {
            const qint64 pos = profile.recordPos(id, r);
            spans.emplace_back(pos + span.low, pos + span.high);
        }
        endRun();
    }
    if (!sortRuns(spans, runs)) {
        std::sort(spans.begin(), spans.end());
    }
    return sortedApart(spans);
}

bool TablesFound(const EditionProfile &profile)
{
    if (!profile.cityAnchorFound && !profile.standbyPatternFound) {
        return false;
    }
    for (int i = 0; i < kTableCount; ++i) {
        const auto id = static_cast<TableId>(i);
        const TableLocation &t = profile.table(id);
        if (t.valid && t.base + Layout::recordSpan(id, profile.edition).low < 0) {
            return false;
        }
    }
    return true;
}

} // namespace vz4
