#pragma once

#include "TableCatalogue.h"
#include "UserFileIo.h"

#include <QList>
#include <QString>

// One field whose value the change set changes, or that follows such a change
// (a city's scale follows its defence).
struct FieldChange
{
    QString table;
    int record = 0;
    QString field;
    FieldValue before;
    FieldValue after;

    // "generals 12 loyalty: 80 -> 100"
    QString text() const;
};

// The fields that differ between two loaded files of one edition, over
// every record that the page of either file lists, in every table that both
// files hold.
QList<FieldChange> CompareUserFiles(const LoadedUserFile &a, const LoadedUserFile &b);

// The same between two models of one edition, for the records of one table.
void CompareRecords(const CatalogueTable &table, Edition edition, const ScenarioModel &a,
                    const ScenarioModel &b, int record, QList<FieldChange> &out);
