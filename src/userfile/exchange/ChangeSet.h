#pragma once

#include "TableCatalogue.h"
#include "UserFileDiff.h"
#include "UserFileIo.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// Why one part of a change set cannot be taken. record is -1 and field empty
// where the reason concerns a whole table or the whole change set.
struct ChangeProblem
{
    QString table;
    int record = -1;
    QString field;
    QString reason;

    // "generals 12 loyalty: 120 is outside 0..100"
    QString text() const;
};

struct ChangePlan
{
    QList<ChangeProblem> problems; // every one found; nothing may be written while there is one
    QList<FieldChange> changes;    // by table in export order, record, field in page order
    ScenarioModel model;           // the loaded model with the changes made
    WriteTargets targets;          // the tables that change

    bool ok() const { return problems.isEmpty(); }
};

// Checks a change set (the JSON of an export, holding only the records and
// fields that change) against the loaded file as the pages check their
// edits: only listed records and fields the page can change, values in the
// page field's range or among the codes its list offers, names within the
// table's limit, not taken by another listed record and writable in code
// page 932. A value equal to the loaded one is no change and is not checked
// further, so an unchanged export is an empty plan.
ChangePlan PlanChanges(const LoadedUserFile &file, QByteArrayView json);

// Writes the plan's tables into the file through the one store the window
// uses. The plan must be ok and hold changes.
StoreOutcome StorePlannedChanges(const LoadedUserFile &file, const ChangePlan &plan);
