#include "UserFileDiff.h"

#include "TableExport.h"

QString FieldChange::text() const
{
    return QStringLiteral("%1 %2 %3: %4 -> %5")
        .arg(table)
        .arg(record)
        .arg(field, ValueText(before), ValueText(after));
}

void CompareRecords(const CatalogueTable &table, Edition edition, const ScenarioModel &a,
                    const ScenarioModel &b, int record, QList<FieldChange> &out)
{
    for (const CatalogueField &f : table.fields(edition)) {
        const FieldValue before = f.get(a, record);
        const FieldValue after = f.get(b, record);
        if (before != after) {
            out.append(FieldChange{table.key, record, f.key, before, after});
        }
    }
}

QList<FieldChange> CompareUserFiles(const LoadedUserFile &a, const LoadedUserFile &b)
{
    QList<FieldChange> out;
    const Edition edition = a.profile.edition;
    for (const CatalogueTable &t : CatalogueTables()) {
        if (!TableInFile(t, a.profile) || !TableInFile(t, b.profile)) {
            continue;
        }
        for (int r = 0; r < t.records(edition); ++r) {
            if (t.listed(a.model, r) || t.listed(b.model, r)) {
                CompareRecords(t, edition, a.model, b.model, r, out);
            }
        }
    }
    return out;
}
