/*
 * Writes the field catalogue out in two forms, tab-separated lines and JSON. Both writers pass
 * their table list through orAll() and each table through rowsOf(), which walks the PK field list
 * and notes whether the plain edition has the same key. The kind and list words come from shared
 * helpers, so the two forms use one vocabulary. No scenario is read: the limits and codes are
 * those stored in the catalogue, and a rule that depends on a scenario appears only as the word
 * for its list.
 */
#include "FieldList.h"

#include "userfile/exchange/TableExport.h"

#include <QStringList>

namespace vz4 {

namespace {

// Gives the text as a JSON string literal, quotes included, so the JSON writer puts the result
// straight into its templates without adding quotes of its own.
QString quoted(const QString &text)
{
    return ValueText(FieldValue::of(text));
}

// An empty list means every table. The pointers refer to the static list behind CatalogueTables(),
// so they stay valid after this function returns.
QList<const CatalogueTable *> orAll(const QList<const CatalogueTable *> &tables)
{
    if (!tables.isEmpty()) {
        return tables;
    }
    QList<const CatalogueTable *> all;
    for (const CatalogueTable &t : CatalogueTables()) {
        all.append(&t);
    }
    return all;
}

// A field as the list shows it; the PK edition has every field of the plain
// one and the box of troop type 23 besides.
struct Row
{
    const CatalogueField *field;
    bool plain; // the plain edition has it too
};

// Rows follow the PK order. A field that existed only in the plain list would not be shown, so
// this relies on the PK list holding them all. The field pointers refer into the table's own list,
// so the rows must not outlive the table.
QList<Row> rowsOf(const CatalogueTable &t)
{
    QList<Row> rows;
    for (const CatalogueField &f : t.fields(Edition::Pk)) {
        rows.append(Row{&f, t.field(Edition::Plain, f.key) != nullptr});
    }
    return rows;
}

bool isTextField(const CatalogueField &f)
{
    // Names, the item names and a standby record's general name are texts.
    return f.kind == FieldKind::Name || f.key == QLatin1String("name") ||
           f.key == QLatin1String("generalName");
}

// A Fixed field has no kind word of its own: it leaves the switch and is shown as name or number,
// whichever its value is. That it cannot be changed is told separately, by "fixed" in the text and
// by editable false in the JSON.
QString kindKey(const CatalogueField &f)
{
    switch (f.kind) {
    case FieldKind::Number:
        return QStringLiteral("number");
    case FieldKind::Code:
        return QStringLiteral("code");
    case FieldKind::Flag:
        return QStringLiteral("bits");
    case FieldKind::Name:
        return QStringLiteral("name");
    case FieldKind::Fixed:
        break;
    }
    return isTextField(f) ? QStringLiteral("name") : QStringLiteral("number");
}

// Range gives an empty word, since such a field is described by its minimum and maximum. The
// return after the switch covers a value outside the enumerators.
QString listKey(CodeList list)
{
    switch (list) {
    case CodeList::Range:
        return {};
    case CodeList::NamedCountries:
        return QStringLiteral("namedCountries");
    case CodeList::NamedCitiesOrNone:
        return QStringLiteral("namedCitiesOr80");
    case CodeList::NoneOrNamedCountries:
        return QStringLiteral("80OrNamedCountries");
    }
    return {};
}

// A Code or Flag field with an allowed function is judged by that function, so its min and max are
// not shown. Both writers test allowed before they come here, so a Number field that has one is
// shown with its list too.
bool hasRange(const CatalogueField &f)
{
    return f.kind == FieldKind::Number ||
           ((f.kind == FieldKind::Code || f.kind == FieldKind::Flag) && !f.allowed);
}

QString editionsJson(bool plain)
{
    return plain ? QStringLiteral("[\"plain\", \"pk\"]") : QStringLiteral("[\"pk\"]");
}

} // namespace

QByteArray FieldListText(const QList<const CatalogueTable *> &tables)
{
    QString out;
    for (const CatalogueTable *t : orAll(tables)) {
        for (const Row &row : rowsOf(*t)) {
            const CatalogueField &f = *row.field;
            QStringList cells{t->key, f.key, f.caption, kindKey(f)};
            QString allowed;
            // The order of the tests matters: a name has a room and no range, and a list rule goes
            // before a range. With limits 8 and 8 the cell reads "room 8", with 8 and 10 "room 8
            // (pk 10)".
            if (f.kind == FieldKind::Name) {
                allowed = t->limit(Edition::Plain) == t->limit(Edition::Pk)
                              ? QStringLiteral("room %1").arg(t->limit(Edition::Pk))
                              : QStringLiteral("room %1 (pk %2)")
                                    .arg(t->limit(Edition::Plain))
                                    .arg(t->limit(Edition::Pk));
            } else if (f.allowed) {
                allowed = listKey(f.codeList);
            } else if (hasRange(f)) {
                allowed = QStringLiteral("%1..%2").arg(f.min).arg(f.max);
            }
            // Codes come on top of the range or list word, not in place of it: a range 0..1 with
            // two codes gives "0..1 0=a 1=b" in a single cell.
            QStringList codes;
            for (const ValueEntry &e : f.codes) {
                codes.append(QStringLiteral("%1=%2").arg(e.code).arg(e.caption));
            }
            if (!codes.isEmpty()) {
                allowed += u' ' + codes.join(u' ');
            }
            // The cell is written even when allowed is empty, so the columns after it keep their
            // places. A line has six columns, and a seventh only for a field that the plain
            // edition lacks.
            cells << allowed
                  << (f.kind == FieldKind::Fixed ? QStringLiteral("fixed")
                                                 : QStringLiteral("editable"));
            if (!row.plain) {
                cells << QStringLiteral("pk only");
            }
            out += cells.join(u'\t') + u'\n';
        }
    }
    return out.toUtf8();
}

QByteArray FieldListJson(const QList<const CatalogueTable *> &tables, const QString &tool)
{
    QString out = QStringLiteral("{\n  \"format\": %1,").arg(kExportFormat);
    if (!tool.isEmpty()) {
        out += QLatin1String("\n  \"tool\": ") + quoted(tool) + u',';
    }
    out += QLatin1String("\n  \"tables\": {");
    // The comma is written before each entry but the first, here for tables and below for fields,
    // so none trails after the last one, which JSON forbids.
    bool firstTable = true;
    for (const CatalogueTable *t : orAll(tables)) {
        out += firstTable ? QLatin1String("\n    ") : QLatin1String(",\n    ");
        firstTable = false;
        out += quoted(t->key) + QLatin1String(": [");
        bool first = true;
        for (const Row &row : rowsOf(*t)) {
            const CatalogueField &f = *row.field;
            out += first ? QLatin1String("\n      ") : QLatin1String(",\n      ");
            first = false;
            // The four texts go into one arg() call, which fills all places in a single pass. With
            // chained calls, a caption holding "%1" would itself be taken for a place to fill.
            out += QStringLiteral("{\"key\": %1, \"caption\": %2, \"kind\": %3, \"editable\": %4")
                       .arg(quoted(f.key), quoted(f.caption), quoted(kindKey(f)),
                            f.kind == FieldKind::Fixed ? QStringLiteral("false")
                                                       : QStringLiteral("true"));
            if (f.kind == FieldKind::Name) {
                out += QStringLiteral(", \"room\": {\"plain\": %1, \"pk\": %2}")
                           .arg(t->limit(Edition::Plain))
                           .arg(t->limit(Edition::Pk));
            } else if (f.allowed) {
                out += QStringLiteral(", \"list\": %1").arg(quoted(listKey(f.codeList)));
            } else if (hasRange(f)) {
                out += QStringLiteral(", \"min\": %1, \"max\": %2").arg(f.min).arg(f.max);
            }
            if (!f.codes.isEmpty()) {
                QStringList codes;
                for (const ValueEntry &e : f.codes) {
                    // Chained calls work here because the caption goes in last, when no further
                    // arg() can look into it.
                    codes.append(QStringLiteral("{\"code\": %1, \"caption\": %2}")
                                     .arg(e.code)
                                     .arg(quoted(e.caption)));
                }
                out += QLatin1String(", \"codes\": [") + codes.join(QStringLiteral(", ")) + u']';
            }
            out += QLatin1String(", \"editions\": ") + editionsJson(row.plain) + u'}';
        }
        // When no field was written the bracket closes on the same line and gives "[]".
        out += first ? QLatin1String("]") : QLatin1String("\n    ]");
    }
    out += QLatin1String("\n  }\n}\n");
    return out.toUtf8();
}

} // namespace vz4
