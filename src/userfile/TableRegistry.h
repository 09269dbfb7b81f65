#pragma once

#include "tables/RecordName.h"
#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/ScenarioModel.h"
#include "userfile/TableLayout.h"
#include "userfile/WriteTargets.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace vz4 {

// Which records of a table its store step writes.
enum class StoredRecords : quint8 {
    None,  // none: the table is read only
    Every, // every record, named or not (an empty name is written as such)
    Named, // the records with a name; an unnamed record keeps its bytes
    // The records with a name other than the placeholder's: a slot never named,
    // and the placeholder record until it is named, keep their bytes.
    NamedNotPlaceholder,
};

// True when a store of a table of the rule writes a record of that name.
inline bool IsRecordStored(StoredRecords rule, const QString &name)
{
    switch (rule) {
    case StoredRecords::None:
        return false;
    case StoredRecords::Every:
        return true;
    case StoredRecords::Named:
        return !name.isEmpty();
    case StoredRecords::NamedNotPlaceholder:
        return IsStoredName(name);
    }
    return false;
}

using PartRead = void (*)(const FieldReader &, const EditionProfile &, ScenarioModel &);
using PartStore = void (*)(FieldWriter &, const EditionProfile &, const ScenarioModel &);
using PartListed = bool (*)(const ScenarioModel &, int);
using PartCopy = void (*)(int, const ScenarioModel &, ScenarioModel &);

// One part of the model, with everything that is the same for all of its
// records: the table it lies in (none for the play date and the play
// countries, whose one record stands at offset 0 and whose layouts give
// offsets in the file), the write target that stores it (none for the item
// names, which are only read), how many records it has, the bytes a record
// touches, the characters a rename keeps, which records a store writes and
// which a page lists, its steps on its member of the model, and its names:
// the key that exports, change sets and vz4cli's messages use, and the
// caption that the window's messages use (UTF-8).
struct TablePart
{
    const char *key = nullptr;
    const char *caption = nullptr;
    std::optional<TableId> table;
    std::optional<WriteTarget> target;
    int plainRecords = 0;
    int pkRecords = 0;
    RecordSpan plainSpan;
    RecordSpan pkSpan;
    int plainNameLimit = 0; // 0: the records have no name a page changes
    int pkNameLimit = 0;
    StoredRecords stored = StoredRecords::None;
    PartListed listed = nullptr;
    PartRead read = nullptr;
    PartStore store = nullptr; // none for a part that is never written
    PartCopy copy = nullptr;   // one record's every value, from one model into another

    constexpr int records(Edition e) const { return e == Edition::Pk ? pkRecords : plainRecords; }
    constexpr RecordSpan span(Edition e) const { return e == Edition::Pk ? pkSpan : plainSpan; }
    constexpr int nameLimit(Edition e) const
    {
        return e == Edition::Pk ? pkNameLimit : plainNameLimit;
    }
    // Generals and queens: the first unnamed record after record 0 stands
    // ready as a new one, and the store writes it only once it is named.
    constexpr bool hasPlaceholder() const { return stored == StoredRecords::NamedNotPlaceholder; }
    // A name a page may change to empty is written so (else the record is skipped).
    constexpr bool emptyNameStored() const
    {
        return stored == StoredRecords::Every && plainNameLimit > 0;
    }
};

namespace TableRegistryParts {

// A part's steps on its member of the model.
template <auto Member, auto Read>
void read(const FieldReader &reader, const EditionProfile &profile, ScenarioModel &model)
{
    Read(reader, profile, model.*Member);
}
template <auto Member, auto Store>
void store(FieldWriter &writer, const EditionProfile &profile, const ScenarioModel &model)
{
    Store(writer, profile, model.*Member);
}

template <typename T> inline constexpr bool kIsRecordArray = false;
template <typename T, std::size_t N> inline constexpr bool kIsRecordArray<std::array<T, N>> = true;

// Record record of a table's array, or the whole member of a part that is one record.
template <auto Member> void copy(int record, const ScenarioModel &from, ScenarioModel &to)
{
    const auto &source = from.*Member;
    auto &target = to.*Member;
    if constexpr (kIsRecordArray<std::remove_cvref_t<decltype(source)>>) {
        if (record >= 0 && std::size_t(record) < source.size()) {
            target[std::size_t(record)] = source[std::size_t(record)];
        }
    } else {
        target = source;
    }
}

template <auto Member, const auto &L, auto Read, auto Store>
consteval TablePart withLayout(TablePart part)
{
    part.plainSpan = SpanOf(L, Edition::Plain);
    part.pkSpan = SpanOf(L, Edition::Pk);
    part.read = read<Member, Read>;
    part.store = store<Member, Store>;
    part.copy = copy<Member>;
    return part;
}

constexpr bool all(const ScenarioModel &, int)
{
    return true;
}
template <auto Member> bool named(const ScenarioModel &m, int r)
{
    return !(m.*Member)[std::size_t(r)].name.isEmpty();
}
// A standby entry is listed when it names a general.
inline bool namesGeneral(const ScenarioModel &m, int r)
{
    const qint16 g = m.standby[std::size_t(r)].generalNo;
    return g >= 0 && g < Layout::kGeneralCount;
}

using M = ScenarioModel;

// clang-format off
inline constexpr std::array<TablePart, 10> kParts = {{
    withLayout<&M::regions, kRegionLayout, ReadRegions, StoreRegions>(
        {"regions", "文化圏", TableId::Regions, WriteTarget::Regions,
         Layout::kRegionCount, Layout::kRegionCount, {}, {},
         NameLimit::kRegion, NameLimit::kRegion, StoredRecords::Every, all}),
    {"itemNames", "文化アイテム", TableId::ItemNames, std::nullopt,
     Layout::kItemNameCount, Layout::kItemNameCount,
     {0, NameWidth::kItem}, {0, NameWidth::kItem}, // the name only, never written
     0, 0, StoredRecords::None, all,
     read<&M::itemNames, ReadItemNames>, nullptr, nullptr},
    withLayout<&M::troopTypes, kTroopTypeLayout, ReadTroopTypes, StoreTroopTypes>(
        {"troopTypes", "兵科", TableId::TroopTypes, WriteTarget::TroopTypes,
         Layout::kTroopTypeCountPlain, Layout::kTroopTypeCountPk, {}, {},
         NameLimit::kTroopTypePlain, NameLimit::kTroopTypePk, StoredRecords::Every, all}),
    withLayout<&M::countries, kCountryLayout, ReadCountries, StoreCountries>(
        {"countries", "国", TableId::Countries, WriteTarget::Countries,
         Layout::kCountryCount, Layout::kCountryCount, {}, {},
         NameLimit::kCountry, NameLimit::kCountry, StoredRecords::Every, named<&M::countries>}),
    withLayout<&M::cities, kCityLayout, ReadCities, StoreCities>(
        {"cities", "都市", TableId::Cities, WriteTarget::Cities,
         Layout::kCityCount, Layout::kCityCount, {}, {},
         NameLimit::kCity, NameLimit::kCity, StoredRecords::Named, named<&M::cities>}),
    // Listed: the named generals and the placeholder, whose name is its placeholder text.
    withLayout<&M::generals, kGeneralLayout, ReadGenerals, StoreGenerals>(
        {"generals", "武将", TableId::Generals, WriteTarget::Generals,
         Layout::kGeneralCount, Layout::kGeneralCount, {}, {},
         NameLimit::kGeneral, NameLimit::kGeneral, StoredRecords::NamedNotPlaceholder,
         named<&M::generals>}),
    withLayout<&M::standby, kStandbyLayout, ReadStandby, StoreStandby>(
        {"standby", "待機武将", TableId::Standby, WriteTarget::Standby,
         Layout::kStandbyCount, Layout::kStandbyCount, {}, {},
         0, 0, StoredRecords::Every, namesGeneral}),
    withLayout<&M::queens, kQueenLayout, ReadQueens, StoreQueens>(
        {"queens", "后", TableId::Queens, WriteTarget::Queens,
         Layout::kQueenCount, Layout::kQueenCount, {}, {},
         NameLimit::kQueen, NameLimit::kQueen, StoredRecords::NamedNotPlaceholder,
         named<&M::queens>}),
    withLayout<&M::playDate, kPlayDateLayout, ReadPlayDate, StorePlayDate>(
        {"playDate", "プレイ年月", std::nullopt, WriteTarget::PlayDate,
         1, 1, {}, {}, 0, 0, StoredRecords::Every, all}),
    withLayout<&M::playCountries, kPlayCountryLayout, ReadPlayCountries, StorePlayCountries>(
        {"playCountries", "プレイ国", std::nullopt, WriteTarget::PlayCountries,
         1, 1, {}, {}, 0, 0, StoredRecords::Every, all}),
}};
// clang-format on

} // namespace TableRegistryParts

// Every part of the model, in the order of an export: regions, item names,
// troop types, countries, cities, generals, standby generals, queens, play
// date, play countries. A load reads them in this order.
inline constexpr const std::array<TablePart, 10> &kTableParts = TableRegistryParts::kParts;

namespace TableRegistryParts {

template <typename Id> constexpr bool eachOnce(std::optional<Id> TablePart::*id, int count)
{
    std::array<int, 16> seen{};
    for (const TablePart &part : kParts) {
        if (part.*id) {
            const int k = static_cast<int>(*(part.*id));
            if (k < 0 || k >= count) {
                return false;
            }
            ++seen[std::size_t(k)];
        }
    }
    for (int k = 0; k < count; ++k) {
        if (seen[std::size_t(k)] != 1) {
            return false;
        }
    }
    return true;
}
static_assert(eachOnce(&TablePart::table, kTableCount), "each table is one part");
static_assert(eachOnce(&TablePart::target, kWriteTargetCount), "each write target stores one part");

template <typename Id>
constexpr std::array<const TablePart *, 16> byId(std::optional<Id> TablePart::*id)
{
    std::array<const TablePart *, 16> parts{};
    for (const TablePart &part : kParts) {
        if (part.*id) {
            parts[std::size_t(*(part.*id))] = &part;
        }
    }
    return parts;
}
inline constexpr std::array<const TablePart *, 16> kPartOfTable = byId(&TablePart::table);
inline constexpr std::array<const TablePart *, 16> kPartOfTarget = byId(&TablePart::target);

} // namespace TableRegistryParts

// The part that lies in the table, and the part that the write target stores.
constexpr const TablePart &TablePartOf(TableId id)
{
    return *TableRegistryParts::kPartOfTable[std::size_t(id)];
}
constexpr const TablePart &TablePartOf(WriteTarget target)
{
    return *TableRegistryParts::kPartOfTarget[std::size_t(target)];
}

// A part with no table is always read and stored; a table whose base was not
// found is neither: the model keeps what it holds, and nothing is written at
// a position from a failed search.
inline bool HasPlace(const TablePart &part, const EditionProfile &profile)
{
    return !part.table || profile.isValid(*part.table);
}

// The store step of a table described by the layout L: every record that the
// table's rule stores, its name (where it has one) and its written fields.
template <const auto &L, typename Array>
void StoreLayoutTable(FieldWriter &writer, const EditionProfile &profile, TableId id,
                      const Array &records)
{
    const TablePart &part = TablePartOf(id);
    const int count = part.records(profile.edition);
    for (int i = 0; i < count; ++i) {
        const auto &r = records[std::size_t(i)];
        if constexpr (L.name.exists()) {
            if (!IsRecordStored(part.stored, r.*(L.name.text))) {
                continue;
            }
        }
        StoreLayoutRecord<L>(writer, profile.recordPos(id, i), profile.edition, r);
    }
}

} // namespace vz4
