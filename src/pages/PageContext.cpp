/*
 * Gathers the choice lists and names of one load into a value that no later rename in the model
 * changes.
 */
#include "PageContext.h"

#include "pages/ModelLists.h"
#include "userfile/ScenarioModel.h"

namespace vz4 {

namespace {

// Empty names are kept, so a position in the result is the record's number.
template <typename Records> QStringList namesOf(const Records &records)
{
    QStringList names;
    names.reserve(qsizetype(records.size()));
    for (const auto &record : records) {
        names.append(record.name);
    }
    return names;
}

} // namespace

PageContext PageContext::of(ScenarioModel &model, Edition edition)
{
    PageContext context;
    // The address is kept, not a copy: the model must outlive the context.
    context.model = &model;
    context.edition = edition;
    context.regions = ModelLists::regions(model);
    context.countries = ModelLists::countries(model);
    context.cities = ModelLists::cities(model);
    context.generalNames = namesOf(model.generals);
    context.troopTypeNames = namesOf(model.troopTypes);
    context.itemNames = QStringList(model.itemNames.begin(), model.itemNames.end());
    return context;
}

} // namespace vz4
