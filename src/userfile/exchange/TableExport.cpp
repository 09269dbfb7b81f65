#include "TableExport.h"

namespace {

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

QString csvCell(const FieldValue &value)
{
    if (!value.isText) {
        return QString::number(value.number);
    }
    const QString &t = value.text;
    const bool quote = t.contains(u',') || t.contains(u'"') || t.contains(u'\n') ||
                       t.contains(u'\r') || t.startsWith(u' ') || t.endsWith(u' ');
    if (!quote) {
        return t;
    }
    QString quoted = t;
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
        first = false;
        line += jsonQuoted(f.key) + QLatin1String(": ") + ValueText(f.get(model, r));
    }
    return line + u'}';
}

} // namespace

bool TableInFile(const CatalogueTable &table, const EditionProfile &profile)
{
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

QByteArray ExportTablesJson(const LoadedUserFile &file, const CatalogueTable *only)
{
    const Edition edition = file.profile.edition;
    QString out = QStringLiteral("{\n  \"edition\": ") + jsonQuoted(EditionKey(edition));
    out += QLatin1String(",\n  \"bases\": {");
    bool first = true;
    for (const CatalogueTable &t : CatalogueTables()) {
        if (!t.table) {
            continue;
        }
        out += first ? QLatin1String("\n    ") : QLatin1String(",\n    ");
        first = false;
        const TableLocation &loc = file.profile.table(*t.table);
        out += jsonQuoted(t.key) + QLatin1String(": ") +
               (loc.valid ? QString::number(loc.base) : QStringLiteral("null"));
    }
    out += QLatin1String("\n  },\n  \"tables\": {");
    first = true;
    for (const CatalogueTable &t : CatalogueTables()) {
        if ((only && only != &t) || !TableInFile(t, file.profile)) {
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
        out += firstRecord ? QLatin1String("]") : QLatin1String("\n    ]");
    }
    out += QLatin1String("\n  }\n}\n");
    return out.toUtf8();
}

QByteArray ExportTableCsv(const LoadedUserFile &file, const CatalogueTable &table)
{
    const Edition edition = file.profile.edition;
    const QList<CatalogueField> &fields = table.fields(edition);
    QString out;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        out += (k ? QLatin1String(",") : QLatin1String("")) + fields[k].key;
    }
    out += u'\n';
    for (int r = 0; r < table.records(edition); ++r) {
        if (!table.listed(file.model, r)) {
            continue;
        }
        for (qsizetype k = 0; k < fields.size(); ++k) {
            out += (k ? QLatin1String(",") : QLatin1String("")) +
                   csvCell(fields[k].get(file.model, r));
        }
        out += u'\n';
    }
    return out.toUtf8();
}
