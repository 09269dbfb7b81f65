/*
 * Turns the tables of a loaded file into text, as one JSON document or as CSV for a single table.
 * Both forms take the field list of the file's edition from the catalogue, skip records the page
 * does not list, and fetch each value through the field's get function. They differ in how a name
 * is protected: JSON escapes it, while CSV first guards it against formulas and then quotes it.
 * The text grows in a QString and becomes UTF-8 only at the end.
 */
#include "TableExport.h"

namespace vz4 {

namespace {

// Escapes just what JSON demands: the quote, the backslash and control characters below 0x20.
// Everything else, Japanese names included, is copied unit by unit, so surrogate pairs stay whole.
QString jsonQuoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return out;
}

// CsvGuarded and CsvUnguarded share this test. If they disagreed on the characters, a name would
// not come back from CSV unchanged.
bool startsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

QString csvCell(const FieldValue &value)
{
    if (!value.isText) {
        return QString::number(value.number);
    }
    // The guard goes on before the quotes, so it ends up inside them: the name =A,B becomes '=A,B
    // and then "'=A,B".
    const QString t = CsvGuarded(value.text);
    // Outer spaces need quotes too, since some CSV readers trim bare cells.
    const bool quote = t.contains(u',') || t.contains(u'"') || t.contains(u'\n') ||
                       t.contains(u'\r') || t.startsWith(u' ') || t.endsWith(u' ');
    if (!quote) {
        return t;
    }
    QString quoted = t;
    // A quote inside a quoted cell is doubled: a"b is written as "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QString recordLine(const CatalogueTable &table, Edition edition, const ScenarioModel &model, int r)
{
    QString line = QStringLiteral("{");
    bool first = true;
    for (const CatalogueField &f : table.fields(edition)) {
        if (!first) {
            line += QLatin1String(", ");
        }
        line += jsonQuoted(f.key) + QLatin1String(": ") + ValueText(f.get(model, r));
        // first is still true here, so the marker follows the first field only. Clearing the flag
        // above this test would lose the marker.
        if (first && IsPlaceholderRecord(table, edition, model, r)) {
            line += QLatin1String(", \"placeholder\": true");
        }
        first = false;
    }
    return line + u'}';
}

} // namespace

bool TableInFile(const CatalogueTable &table, const EditionProfile &profile)
{
    // The test for an id has to come first, because *table.table must not be read on a table
    // without one.
    return !table.table || profile.isValid(*table.table);
}

QString EditionKey(Edition edition)
{
    return edition == Edition::Pk ? QStringLiteral("pk") : QStringLiteral("plain");
}

QString ValueText(const FieldValue &value)
{
    return value.isText ? jsonQuoted(value.text) : QString::number(value.number);
}

QString CsvGuarded(const QString &text)
{
    // The empty test protects front(). The name -x becomes '-x, and 'x becomes ''x.
    if (!text.isEmpty() && (startsFormula(text.front()) || text.front() == u'\'')) {
        return u'\'' + text;
    }
    return text;
}

QString CsvUnguarded(const QString &cell)
{
    // An apostrophe counts as a guard only before a character that CsvGuarded would have guarded,
    // so a cell 'abc typed by hand keeps its apostrophe while ''x gives 'x. The size test protects
    // cell[1]; a lone apostrophe is returned as it is.
    if (cell.size() >= 2 && cell.front() == u'\'' && (startsFormula(cell[1]) || cell[1] == u'\'')) {
        return cell.mid(1);
    }
    return cell;
}

QByteArray ExportTablesJson(const LoadedUserFile &file, const QList<const CatalogueTable *> &only,
                            const QString &tool)
{
    const Edition edition = file.profile.edition;
    QString out = QStringLiteral("{\n  \"format\": %1,").arg(kExportFormat);
    if (!tool.isEmpty()) {
        out += QLatin1String("\n  \"tool\": ") + jsonQuoted(tool) + u',';
    }
    out += QLatin1String("\n  \"edition\": ") + jsonQuoted(EditionKey(edition));
    out += QLatin1String(",\n  \"bases\": {");
    bool first = true;
    // The bases cover every table that has an id, even those that the only list leaves out; a
    // table whose base was not found is written as null.
    for (const CatalogueTable &t : CatalogueTables()) {
        if (!t.table) {
            continue;
        }
        // The comma is written before each entry but the first, since JSON allows none after the
        // last.
        out += first ? QLatin1String("\n    ") : QLatin1String(",\n    ");
        first = false;
        const TableLocation &loc = file.profile.table(*t.table);
        out += jsonQuoted(t.key) + QLatin1String(": ") +
               (loc.valid ? QString::number(loc.base) : QStringLiteral("null"));
    }
    out += QLatin1String("\n  },\n  \"tables\": {");
    first = true;
    for (const CatalogueTable &t : CatalogueTables()) {
        // Tables are matched by address, so the list must hold pointers into CatalogueTables(); a
        // copy of a table would never match. An empty list selects all.
        if ((!only.isEmpty() && !only.contains(&t)) || !TableInFile(t, file.profile)) {
            continue;
        }
        out += first ? QLatin1String("\n    ") : QLatin1String(",\n    ");
        first = false;
        out += jsonQuoted(t.key) + QLatin1String(": [");
        bool firstRecord = true;
        for (int r = 0; r < t.records(edition); ++r) {
            if (!t.listed(file.model, r)) {
                continue;
            }
            out += firstRecord ? QLatin1String("\n      ") : QLatin1String(",\n      ");
            firstRecord = false;
            out += recordLine(t, edition, file.model, r);
        }
        // A table with no listed record closes on the same line, as [].
        out += firstRecord ? QLatin1String("]") : QLatin1String("\n    ]");
    }
    out += QLatin1String("\n  }\n}\n");
    return out.toUtf8();
}

QByteArray ExportTableCsv(const LoadedUserFile &file, const CatalogueTable &table, CsvStyle style)
{
    const Edition edition = file.profile.edition;
    const QList<CatalogueField> &fields = table.fields(edition);
    const QLatin1String lineEnd(style == CsvStyle::Spreadsheet ? "\r\n" : "\n");
    QString out;
    if (style == CsvStyle::Spreadsheet) {
        // U+FEFF becomes the three bytes EF BB BF in the UTF-8 conversion at the end.
        out += QChar(0xFEFF);
    }
    // Keys go out without csvCell, so a field key must stay free of commas, quotes and line
    // breaks.
    for (qsizetype k = 0; k < fields.size(); ++k) {
        out += (k ? QLatin1String(",") : QLatin1String("")) + fields[k].key;
    }
    out += lineEnd;
    for (int r = 0; r < table.records(edition); ++r) {
        // A skipped record leaves no empty row, so a row's position does not tell its record
        // number.
        if (!table.listed(file.model, r)) {
            continue;
        }
        for (qsizetype k = 0; k < fields.size(); ++k) {
            out += (k ? QLatin1String(",") : QLatin1String("")) +
                   csvCell(fields[k].get(file.model, r));
        }
        out += lineEnd;
    }
    return out.toUtf8();
}

} // namespace vz4
