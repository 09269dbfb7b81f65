#pragma once

#include "lists/ValueLists.h"
#include "userfile/Edition.h"

#include <QStringList>

namespace vz4 {

struct ScenarioModel;

// What one load gives every page: the model the pages edit until the next
// load, the file's edition, and what a page shows of the other tables, taken
// from the model as the load read it. It is made once per load and shared, so
// a page made when its tab is first opened shows what it would have shown had
// it been made at the start, renames on other pages since the load included.
struct PageContext
{
    ScenarioModel *model = nullptr; // none: no file is loaded (a failed load)
    Edition edition = Edition::Plain;

    // The choice lists of other tables (see ModelLists).
    QList<ValueEntry> regions;
    QList<ValueEntry> countries;
    QList<ValueEntry> cities;
    // The names the load read: the generals' (the standby list's entries),
    // the troop types' and the items' (captions of the city and country pages).
    QStringList generalNames;
    QStringList troopTypeNames;
    QStringList itemNames;

    // The context of a load of model, read as edition.
    static PageContext of(ScenarioModel &model, Edition edition);
};

} // namespace vz4
