#include "ScenarioIo.h"

#include "ByteFields.h"

#include <optional>

bool ReadScenario(QByteArrayView bytes, const EditionProfile &profile, ScenarioModel &model)
{
    const FieldReader reader(bytes);
    ReadPlayDate(reader, model.playDate);
    // The tables in the game's load order; a table whose base was not found
    // keeps what the model holds.
    if (profile.isValid(TableId::Regions)) {
        ReadRegions(reader, profile, model.regions);
    }
    if (profile.isValid(TableId::ItemNames)) {
        ReadItemNames(reader, profile, model.itemNames);
    }
    if (profile.isValid(TableId::TroopTypes)) {
        ReadTroopTypes(reader, profile, model.troopTypes);
    }
    if (profile.isValid(TableId::Countries)) {
        ReadCountries(reader, profile, model.countries);
    }
    if (profile.isValid(TableId::Cities)) {
        ReadCities(reader, profile, model.cities);
    }
    if (profile.isValid(TableId::Generals)) {
        ReadGenerals(reader, profile, model.generals);
    }
    if (profile.isValid(TableId::Standby)) {
        ReadStandby(reader, profile, model.standby);
    }
    if (profile.isValid(TableId::Queens)) {
        ReadQueens(reader, profile, model.queens);
    }
    ReadPlayCountries(reader, model.playCountries);
    return reader.ok();
}

namespace {
// The table a target writes; none for the play date and the play countries,
// which lie at fixed offsets.
std::optional<TableId> tableOf(WriteTarget target)
{
    switch (target) {
    case WriteTarget::Cities:
        return TableId::Cities;
    case WriteTarget::Generals:
        return TableId::Generals;
    case WriteTarget::Queens:
        return TableId::Queens;
    case WriteTarget::Countries:
        return TableId::Countries;
    case WriteTarget::Regions:
        return TableId::Regions;
    case WriteTarget::TroopTypes:
        return TableId::TroopTypes;
    case WriteTarget::Standby:
        return TableId::Standby;
    case WriteTarget::PlayCountries:
    case WriteTarget::PlayDate:
        break;
    }
    return std::nullopt;
}

void runStoreStep(FieldWriter &writer, const EditionProfile &profile, const ScenarioModel &model,
                  WriteTarget target)
{
    switch (target) {
    case WriteTarget::Cities:
        StoreCities(writer, profile, model.cities);
        break;
    case WriteTarget::Generals:
        StoreGenerals(writer, profile, model.generals);
        break;
    case WriteTarget::Queens:
        StoreQueens(writer, profile, model.queens);
        break;
    case WriteTarget::PlayCountries:
        StorePlayCountries(writer, profile, model.playCountries);
        break;
    case WriteTarget::PlayDate:
        StorePlayDate(writer, model.playDate);
        break;
    case WriteTarget::Countries:
        StoreCountries(writer, profile, model.countries);
        break;
    case WriteTarget::Regions:
        StoreRegions(writer, profile, model.regions);
        break;
    case WriteTarget::TroopTypes:
        StoreTroopTypes(writer, profile, model.troopTypes);
        break;
    case WriteTarget::Standby:
        StoreStandby(writer, profile, model.standby);
        break;
    }
}
} // namespace

WriteTargets RunStoreSteps(FieldWriter &writer, const EditionProfile &profile,
                           const ScenarioModel &model, WriteTargets targets)
{
    WriteTargets skipped;
    for (WriteTarget target : kStoreOrder) {
        if (!targets.has(target)) {
            continue;
        }
        const std::optional<TableId> table = tableOf(target);
        if (table && !profile.isValid(*table)) {
            skipped.set(target); // never written at a position from a failed search
            continue;
        }
        runStoreStep(writer, profile, model, target);
    }
    return skipped;
}
