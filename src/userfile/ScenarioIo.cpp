#include "ScenarioIo.h"

#include "ByteFields.h"
#include "NameDecoder.h"

#include <array>
#include <optional>

namespace {

using ReadStep = void (*)(const FieldReader &, const EditionProfile &, ScenarioModel &);
using StoreStep = void (*)(FieldWriter &, const EditionProfile &, const ScenarioModel &);

// One part of the model with its place in the file: the write target that
// stores it (none for the read-only item names), the table it lies in (none
// for the play date and the play countries, at fixed offsets), and its read
// and store steps.
struct ScenarioPart
{
    std::optional<WriteTarget> target;
    std::optional<TableId> table;
    ReadStep read = nullptr;
    StoreStep store = nullptr;
};

// A table's steps on its part of the model.
template <auto Part, auto Read>
void readTable(const FieldReader &reader, const EditionProfile &profile, ScenarioModel &model)
{
    Read(reader, profile, model.*Part);
}
template <auto Part, auto Store>
void storeTable(FieldWriter &writer, const EditionProfile &profile, const ScenarioModel &model)
{
    Store(writer, profile, model.*Part);
}

// In the game's load order.
constexpr std::array<ScenarioPart, 10> kParts = {{
    {WriteTarget::PlayDate, std::nullopt,
     [](const FieldReader &r, const EditionProfile &, ScenarioModel &m) {
         ReadPlayDate(r, m.playDate);
     },
     [](FieldWriter &w, const EditionProfile &, const ScenarioModel &m) {
         StorePlayDate(w, m.playDate);
     }},
    {WriteTarget::Regions, TableId::Regions, readTable<&ScenarioModel::regions, ReadRegions>,
     storeTable<&ScenarioModel::regions, StoreRegions>},
    {std::nullopt, TableId::ItemNames, readTable<&ScenarioModel::itemNames, ReadItemNames>,
     nullptr},
    {WriteTarget::TroopTypes, TableId::TroopTypes,
     readTable<&ScenarioModel::troopTypes, ReadTroopTypes>,
     storeTable<&ScenarioModel::troopTypes, StoreTroopTypes>},
    {WriteTarget::Countries, TableId::Countries,
     readTable<&ScenarioModel::countries, ReadCountries>,
     storeTable<&ScenarioModel::countries, StoreCountries>},
    {WriteTarget::Cities, TableId::Cities, readTable<&ScenarioModel::cities, ReadCities>,
     storeTable<&ScenarioModel::cities, StoreCities>},
    {WriteTarget::Generals, TableId::Generals, readTable<&ScenarioModel::generals, ReadGenerals>,
     storeTable<&ScenarioModel::generals, StoreGenerals>},
    {WriteTarget::Standby, TableId::Standby, readTable<&ScenarioModel::standby, ReadStandby>,
     storeTable<&ScenarioModel::standby, StoreStandby>},
    {WriteTarget::Queens, TableId::Queens, readTable<&ScenarioModel::queens, ReadQueens>,
     storeTable<&ScenarioModel::queens, StoreQueens>},
    {WriteTarget::PlayCountries, std::nullopt,
     [](const FieldReader &r, const EditionProfile &, ScenarioModel &m) {
         ReadPlayCountries(r, m.playCountries);
     },
     [](FieldWriter &w, const EditionProfile &p, const ScenarioModel &m) {
         StorePlayCountries(w, p, m.playCountries);
     }},
}};

// A part with no table is always read and stored; a table whose base was not
// found is neither: the model keeps what it holds, and nothing is written at
// a position from a failed search.
bool hasPlace(const ScenarioPart &part, const EditionProfile &profile)
{
    return !part.table || profile.isValid(*part.table);
}

// The part each write target stores, by target number.
constexpr std::array<const ScenarioPart *, kWriteTargetCount> partsByTarget()
{
    std::array<const ScenarioPart *, kWriteTargetCount> byTarget{};
    for (const ScenarioPart &part : kParts) {
        if (part.target) {
            byTarget[static_cast<int>(*part.target)] = &part;
        }
    }
    return byTarget;
}
constexpr std::array<const ScenarioPart *, kWriteTargetCount> kPartOfTarget = partsByTarget();

constexpr bool everyTargetHasOnePart()
{
    std::array<int, kWriteTargetCount> parts{};
    for (const ScenarioPart &part : kParts) {
        if (part.target) {
            ++parts[static_cast<int>(*part.target)];
        }
    }
    for (int n : parts) {
        if (n != 1) {
            return false;
        }
    }
    return true;
}
static_assert(everyTargetHasOnePart());

} // namespace

bool ReadScenario(QByteArrayView bytes, const EditionProfile &profile, ScenarioModel &model)
{
    NameDecoder names;
    FieldReader reader(bytes);
    reader.setNameDecoder(&names);
    for (const ScenarioPart &part : kParts) {
        if (hasPlace(part, profile)) {
            part.read(reader, profile, model);
        }
    }
    return reader.ok();
}

WriteTargets RunStoreSteps(FieldWriter &writer, const EditionProfile &profile,
                           const ScenarioModel &model, WriteTargets targets)
{
    WriteTargets skipped;
    for (WriteTarget target : kStoreOrder) {
        if (!targets.has(target)) {
            continue;
        }
        const ScenarioPart &part = *kPartOfTarget[static_cast<int>(target)];
        if (!hasPlace(part, profile)) {
            skipped.set(target);
            continue;
        }
        part.store(writer, profile, model);
    }
    return skipped;
}
