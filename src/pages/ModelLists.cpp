/*
 * Turns the region, country and city tables of a model into pairs of label and code for combo
 * boxes. The code is the record's index in its table, so leaving out an unnamed country or city
 * never shifts the codes of those after it.
 */
#include "ModelLists.h"

#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

namespace vz4 {

namespace ModelLists {

namespace {
// The location code of a general whose city is not known.
constexpr int kUnknownLocation = 80;
} // namespace

QList<ValueEntry> regions(const ScenarioModel &model)
{
    QList<ValueEntry> labels;
    labels.reserve(Layout::kRegionCount);
    for (int i = 0; i < Layout::kRegionCount; ++i) {
        labels.append({MakeListLabel(i, 2, model.regions[i].name), i});
    }
    return labels;
}

QList<ValueEntry> countries(const ScenarioModel &model)
{
    QList<ValueEntry> labels;
    for (int i = 0; i < Layout::kCountryCount; ++i) {
        const QString &name = model.countries[i].name;
        // With countries 0 and 2 named and 1 empty, the list holds two entries, whose codes are 0
        // and 2.
        if (!name.isEmpty()) {
            labels.append({MakeListLabel(i, 3, name), i});
        }
    }
    return labels;
}

QList<ValueEntry> cities(const ScenarioModel &model)
{
    QList<ValueEntry> labels;
    labels.reserve(Layout::kCityCount + 1);
    for (int i = 0; i < Layout::kCityCount; ++i) {
        const QString &name = model.cities[i].name;
        if (!name.isEmpty()) {
            labels.append({MakeListLabel(i, 2, name), i});
        }
    }
    labels.append({QStringLiteral("80:不明"), kUnknownLocation});
    return labels;
}

} // namespace ModelLists

} // namespace vz4
