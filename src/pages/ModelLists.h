#pragma once

#include "lists/ValueLists.h"

namespace vz4 {

struct ScenarioModel;

// Choice lists that one page shows of another table, built from the model at
// every load. Each page fills its own combo boxes with them.
namespace ModelLists {

// One entry per region, "00" to "55", ":" and the region's name; item data the
// region number. Every region, named or not.
QList<ValueEntry> regions(const ScenarioModel &model);
// One entry per named country, "000:" and the name; item data the country number.
QList<ValueEntry> countries(const ScenarioModel &model);
// The generals' locations: one entry per named city, "00:" and the name, item
// data the city number; then "80:不明" (80), the location of no city.
QList<ValueEntry> cities(const ScenarioModel &model);

} // namespace ModelLists

} // namespace vz4
