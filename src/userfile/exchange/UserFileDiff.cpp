/*
 * Finds the fields in which two files or two models differ and renders them as text or JSON.
 * CompareUserFiles and CompareModels choose the tables and records, and both hand each record to
 * CompareRecords, which appends one FieldChange per differing field. The results therefore come in
 * catalogue order, then by record, then by field. Only the comparison of files has raw bytes at
 * hand, which it uses to judge placeholder records.
 */
#include "UserFileDiff.h"

#include "userfile/TableLayout.h"
#include "userfile/exchange/TableExport.h"

namespace vz4 {

namespace {

QString quoted(const QString &text)
{
    return ValueText(FieldValue::of(text));
}

// The bytes of one record that this program reads or writes.
QByteArrayView recordBytes(const LoadedUserFile &file, TableId id, int record)
{
    const TableLocation &t = file.profile.table(id);
    const RecordSpan span = Layout::recordSpan(id, file.profile.edition);
    // The span's ends are offsets within the record: with base 1000, stride 50 and low 3, record 2
    // starts at 1103. The record number is widened first so that the product cannot overflow an
    // int.
    const qint64 from = t.base + qint64(record) * t.stride + span.low;
    const qint64 size = span.high - span.low;
    // A table that was not found or a record reaching outside the file gives an empty view, which
    // the caller must tell apart from equal bytes.
    if (!t.valid || from < 0 || from + size > file.bytes.size()) {
        return {};
    }
    // The view points into file.bytes and copies nothing, so it must not outlive the file.
    return QByteArrayView(file.bytes).sliced(from, size);
}

} // namespace

QString FieldChange::text() const
{
    QString where = QStringLiteral("%1 %2").arg(table).arg(record);
    if (!name.isEmpty()) {
        where += u' ' + quoted(name);
    }
    // One arg call with all four strings substitutes in a single pass, so a %1 inside a name is
    // left alone.
    return QStringLiteral("%1 %2: %3 -> %4").arg(where, field, ValueText(before), ValueText(after));
}

QString RecordName(const CatalogueTable &table, Edition edition, const ScenarioModel &model,
                   int record)
{
    // The first key that the edition's table has decides, even if its text is empty.
    for (const QStringView key : {u"name", u"generalName"}) {
        if (const CatalogueField *f = table.field(edition, key)) {
            return f->get(model, record).text;
        }
    }
    return {};
}

void CompareRecords(const CatalogueTable &table, Edition edition, const ScenarioModel &a,
                    const ScenarioModel &b, int record, QList<FieldChange> &out)
{
    QString name;
    for (const CatalogueField &f : table.fields(edition)) {
        const FieldValue before = f.get(a, record);
        const FieldValue after = f.get(b, record);
        if (before != after) {
            // The name is looked up only once a difference turns up. The list in out is added to,
            // never cleared, so callers can gather many records in it.
            if (name.isNull()) {
                // The name the record had, unless it had none yet.
                name = RecordName(table, edition, a, record);
                // A placeholder that was named in b is reported under its new name, not under the
                // placeholder name it had in a.
                if (name.isEmpty() || IsPlaceholderRecord(table, edition, a, record)) {
                    name = RecordName(table, edition, b, record);
                }
            }
            out.append(FieldChange{table.key, record, name, f.key, before, after});
        }
    }
}

QList<FieldChange> CompareUserFiles(const LoadedUserFile &a, const LoadedUserFile &b)
{
    QList<FieldChange> out;
    // The edition of a sets the record counts and field lists for both files, so both must be of
    // that edition.
    const Edition edition = a.profile.edition;
    for (const CatalogueTable &t : CatalogueTables()) {
        if (!TableInFile(t, a.profile) || !TableInFile(t, b.profile)) {
            continue;
        }
        for (int r = 0; r < t.records(edition); ++r) {
            // Being listed on one side is enough, so a record that appears or disappears between
            // the files is still reported.
            if (!t.listed(a.model, r) && !t.listed(b.model, r)) {
                continue;
            }
            // Without this test, an edit to general 41 could show up again on a placeholder 42
            // that copies it. The id is tested first because recordBytes needs it.
            if (t.table && (IsPlaceholderRecord(t, edition, a.model, r) ||
                            IsPlaceholderRecord(t, edition, b.model, r))) {
                const QByteArrayView mine = recordBytes(a, *t.table, r);
                // Two empty views would compare equal, so the empty test makes records without
                // readable bytes go on to the field comparison.
                if (!mine.isEmpty() && mine == recordBytes(b, *t.table, r)) {
                    continue;
                }
            }
            CompareRecords(t, edition, a.model, b.model, r, out);
        }
    }
    return out;
}

QList<FieldChange> CompareModels(const EditionProfile &profile, const ScenarioModel &a,
                                 const ScenarioModel &b)
{
    QList<FieldChange> out;
    const Edition edition = profile.edition;
    for (const CatalogueTable &t : CatalogueTables()) {
        if (!TableInFile(t, profile)) {
            continue;
        }
        // With models alone there are no bytes to weigh, so placeholders are compared field by
        // field like other records.
        for (int r = 0; r < t.records(edition); ++r) {
            if (t.listed(a, r) || t.listed(b, r)) {
                CompareRecords(t, edition, a, b, r, out);
            }
        }
    }
    return out;
}

QByteArray FieldChangesJson(const QList<FieldChange> &changes, const QString &tool)
{
    QString out = QStringLiteral("{\n  \"format\": %1,").arg(kExportFormat);
    if (!tool.isEmpty()) {
        out += QLatin1String("\n  \"tool\": ") + quoted(tool) + u',';
    }
    out += QLatin1String("\n  \"differences\": [");
    bool first = true;
    for (const FieldChange &c : changes) {
        out += first ? QLatin1String("\n    ") : QLatin1String(",\n    ");
        first = false;
        // The table and number go in first; the name and values follow in one arg call that
        // substitutes in a single pass, so a %5 inside a name stays as it is.
        out += QStringLiteral("{\"table\": %1, \"no\": %2, \"name\": %3, \"field\": %4, "
                              "\"before\": %5, \"after\": %6}")
                   .arg(quoted(c.table))
                   .arg(c.record)
                   .arg(quoted(c.name), quoted(c.field), ValueText(c.before), ValueText(c.after));
    }
    out += first ? QLatin1String("]\n}\n") : QLatin1String("\n  ]\n}\n");
    return out.toUtf8();
}

} // namespace vz4
