#pragma once

#include "userfile/UserFileIo.h"
#include "userfile/exchange/TableCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vz4 {

// One field whose value the change set changes, or that follows such a change
// (a city's scale follows its defence).
struct FieldChange
{
    QString table;
    int record = 0;
    QString name; // the record's name before (a standby record's general's), else after
    QString field;
    FieldValue before;
    FieldValue after;

    // generals 12 "北条義時" loyalty: 80 -> 100
    QString text() const;
};

// The fields that differ between two loaded files of one edition, over
// every record that the page of either file lists, in every table that both
// files hold. A placeholder shows a copy of the record before it, so it is
// compared only where its own bytes differ.
QList<FieldChange> CompareUserFiles(const LoadedUserFile &a, const LoadedUserFile &b);

// The fields in which model b differs from model a, both of the file that
// profile was found in (the model as loaded and the model edited since),
// over every record that the page of either lists, in every table of the file.
QList<FieldChange> CompareModels(const EditionProfile &profile, const ScenarioModel &a,
                                 const ScenarioModel &b);

// The same between two models of one edition, for the records of one table.
void CompareRecords(const CatalogueTable &table, Edition edition, const ScenarioModel &a,
                    const ScenarioModel &b, int record, QList<FieldChange> &out);

// The name a record is known by: its name, or for a standby record its
// general's; empty for a record without one.
QString RecordName(const CatalogueTable &table, Edition edition, const ScenarioModel &model,
                   int record);

// The changes as UTF-8 JSON: the format number, the tool (when given), then
// one object per field with the table, the record's "no" and name, the field
// and the values before and after, one to a line.
QByteArray FieldChangesJson(const QList<FieldChange> &changes, const QString &tool = {});

} // namespace vz4
