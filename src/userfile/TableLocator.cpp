#include "TableLocator.h"

#include "TableLayout.h"

#include <algorithm>
#include <functional>

namespace {

// The Shift-JIS bytes of the names searched for.
constexpr char kLondon[] = "\x83\x8D\x83\x93\x83\x68\x83\x93"; // ロンドン
constexpr char kParis[] = "\x83\x70\x83\x8A";                 // パリ
constexpr char kCologne[] = "\x83\x50\x83\x8B\x83\x93";       // ケルン
constexpr char kStandbyPattern[] = "\xFF\xFF\xFF\xFF\x64\x64\x64\x64\xFF\xFF\xFF\xFF";

template<qsizetype N>
constexpr QByteArrayView literalBytes(const char (&text)[N])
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

// Offset of the first occurrence of needle in haystack, or -1.
qint64 findFirst(QByteArrayView haystack, QByteArrayView needle)
{
    if (needle.isEmpty() || needle.size() > haystack.size()) {
        return -1;
    }
    const char *begin = haystack.data();
    const char *end = begin + haystack.size();
    const std::boyer_moore_horspool_searcher searcher(needle.data(),
                                                      needle.data() + needle.size());
    const char *hit = std::search(begin, end, searcher);
    return hit == end ? -1 : hit - begin;
}

void setFixed(EditionProfile &profile, TableId id, qint64 base, int stride, int records)
{
    TableLocation &t = profile.table(id);
    t.base = base;
    t.stride = stride;
    t.records = records;
    t.valid = true;
}

// [first, end) lies inside a file of size bytes.
bool rangeInside(qint64 first, qint64 end, qint64 size)
{
    return first >= 0 && first <= end && end <= size;
}

} // namespace

Edition DetectEdition(const QString &path)
{
    return path.contains(QLatin1String(".vzp"), Qt::CaseSensitive) ? Edition::Pk : Edition::Plain;
}

QByteArrayView StandbyPattern()
{
    return literalBytes(kStandbyPattern);
}

EditionProfile LocateTables(QByteArrayView bytes, Edition edition)
{
    EditionProfile profile;
    profile.edition = edition;
    const bool pk = edition == Edition::Pk;

    setFixed(profile, TableId::Regions, pk ? 106 : 96, 20, Layout::kRegionCount);
    setFixed(profile, TableId::ItemNames, pk ? 1876 : 1866, 26, Layout::kItemNameCount);
    setFixed(profile, TableId::TroopTypes, pk ? 3956 : 3946, pk ? 18 : 16,
             Layout::troopTypeCount(edition));
    setFixed(profile, TableId::Generals, pk ? 4392 : 4318, pk ? 57 : 55, Layout::kGeneralCount);
    setFixed(profile, TableId::Queens, pk ? 32890 : 31816, 28, Layout::kQueenCount);

    // City table: found by the name of its first city. The PK edition falls
    // back to the second and third city, then to the usual place.
    TableLocation &cities = profile.table(TableId::Cities);
    cities.stride = static_cast<int>(kCityStride);
    cities.records = Layout::kCityCount;
    if (const qint64 p = findFirst(bytes, literalBytes(kLondon)); p >= 0) {
        cities.base = p;
        cities.valid = true;
        profile.cityAnchorFound = true;
    } else if (pk) {
        cities.valid = true;
        if (const qint64 paris = findFirst(bytes, literalBytes(kParis)); paris >= 0) {
            cities.base = paris - kCityStride;
            profile.cityAnchorFound = true;
        } else if (const qint64 cologne = findFirst(bytes, literalBytes(kCologne));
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
    standby.records = Layout::kStandbyCount;
    TableLocation &countries = profile.table(TableId::Countries);
    countries.stride = pk ? 348 : 306;
    countries.records = Layout::kCountryCount;
    if (const qint64 p = findFirst(bytes, StandbyPattern()); p >= 0) {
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
        const RecordSpan span = Layout::recordSpan(id, profile.edition);
        const qint64 first = t.base + span.low;
        const qint64 end = t.base + qint64(t.records - 1) * t.stride + span.high;
        if (!rangeInside(first, end, fileSize)) {
            return false;
        }
    }
    // Play year and season at 58 to 60, play countries at 64 to 71.
    if (!rangeInside(Layout::kPlayYearPos, Layout::kPlayCountryPos + Layout::kPlayCountrySlots,
                     fileSize)) {
        return false;
    }
    if (profile.isPk()) {
        const qint64 lastCopy = Layout::kPkPlayCountryCopyPos
                                + (Layout::kPlayCountrySlots - 1)
                                      * Layout::kPkPlayCountryCopyStride;
        if (!rangeInside(Layout::kPkPlayCountryCopyPos, lastCopy + 1, fileSize)) {
            return false;
        }
    }
    return true;
}
