#include "ChangeSet.h"

#include "userfile/NameField.h"
#include "userfile/RecordCopy.h"
#include "userfile/exchange/CsvText.h"
#include "userfile/exchange/JsonKeys.h"
#include "userfile/exchange/TableExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vz4 {

namespace {

// Integers a JSON number holds exactly.
constexpr double kLargestExact = 9007199254740992.0; // 2^53

using Kind = ChangeProblem::Kind;

// Line and column (from 1) of a byte offset, for a problem with malformed JSON.
void placeOf(QByteArrayView json, qsizetype offset, ChangeProblem &problem)
{
    offset = qBound<qsizetype>(0, offset, json.size());
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (json[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    problem.line = line;
    problem.column = int(offset - lineStart + 1);
}

// The value as the change set gave it, for a message.
QString jsonText(const QJsonValue &value)
{
    if (value.isUndefined()) {
        return {};
    }
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

bool holdsControlCharacter(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

class Planner
{
public:
    // compare: take every value as given, without the page's rules, to
    // list how an export differs from the file.
    Planner(const LoadedUserFile &file, ChangePlan &plan, bool compare = false)
        : m_file(file), m_edition(file.profile.edition), m_plan(plan), m_compare(compare)
    {}

    void runJson(QByteArrayView json);
    void runCsv(QByteArrayView csv, const CatalogueTable *table);

private:
    ChangeProblem &problem(Kind kind, const QString &table = {}, int record = -1,
                           const QString &field = {})
    {
        ChangeProblem p;
        p.kind = kind;
        p.table = table;
        p.record = record;
        p.field = field;
        m_plan.problems.append(p);
        return m_plan.problems.last();
    }
    bool tooLarge(QByteArrayView text);
    void run(const QJsonObject &root);
    void readTables(const QJsonObject &tables);
    // The table a CSV header names by its columns, or none.
    const CatalogueTable *csvTable(const QStringList &header) const;
    // The CSV's rows as the JSON records of its table.
    QJsonArray csvRecords(const CatalogueTable &table, const CsvRows &csv);
    void readRecord(const CatalogueTable &table, const QJsonValue &value, QSet<int> &seen);
    // The field of the key and the value given it, or none (with a problem)
    // for an unknown key or a value of the wrong form.
    std::optional<FieldValue> given(const CatalogueTable &table, int record, const QString &key,
                                    const QJsonValue &json, const CatalogueField *&field);
    // The value of the change, or none (with a problem) when it has the wrong form.
    std::optional<FieldValue> valueOf(const CatalogueTable &table, int record,
                                      const CatalogueField &field, const QJsonValue &json);
    // None when the page would take the new value; else the problem, its
    // place still to be set.
    std::optional<ChangeProblem> refusal(const CatalogueTable &table, const CatalogueField &field,
                                         const FieldValue &value) const;
    std::optional<ChangeProblem> nameRefusal(const CatalogueTable &table,
                                             const QString &name) const;
    // Lists how the record of an export differs from the file.
    void compareRecord(const CatalogueTable &table, int r, const QJsonObject &record);
    void checkPlaceholders();
    void checkNamesTaken();
    void collectChanges();

    const LoadedUserFile &m_file;
    const Edition m_edition;
    ChangePlan &m_plan;
    const bool m_compare;
    // Records given in the change set, and those among them given a new name.
    QList<std::pair<const CatalogueTable *, int>> m_touched;
    QList<std::pair<const CatalogueTable *, int>> m_renamed;
};

bool Planner::tooLarge(QByteArrayView text)
{
    if (text.size() <= kChangeSetLimit) {
        return false;
    }
    ChangeProblem &p = problem(Kind::TooLarge);
    p.value = text.size();
    p.limit = int(kChangeSetLimit);
    return true;
}

void Planner::runJson(QByteArrayView json)
{
    m_plan.model = m_file.model;
    if (tooLarge(json)) {
        return;
    }
    // Editors on Windows often start a UTF-8 file with a byte order mark.
    if (json.startsWith("\xEF\xBB\xBF")) {
        json = json.sliced(3);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        ChangeProblem &p = problem(Kind::MalformedJson);
        placeOf(json, error.offset, p);
        p.value = error.error;
        p.other = error.errorString();
        return;
    }
    if (!doc.isObject()) {
        problem(Kind::NotAnObject);
        return;
    }
    if (const std::optional<RepeatedKey> twice = FindRepeatedKey(json)) {
        ChangeProblem &p = problem(Kind::RepeatedKey);
        p.given = twice->key;
        p.other = twice->where;
        placeOf(json, twice->offset, p);
        return;
    }
    run(doc.object());
}

void Planner::runCsv(QByteArrayView csv, const CatalogueTable *table)
{
    m_plan.model = m_file.model;
    if (tooLarge(csv)) {
        return;
    }
    const CsvRows rows = ReadCsv(csv);
    if (rows.badLine) {
        problem(Kind::MalformedCsv).line = rows.badLine;
        return;
    }
    if (rows.rows.isEmpty()) {
        problem(Kind::CsvNoHeader);
        return;
    }
    const QStringList &header = rows.rows.first();
    for (qsizetype k = 0; k < header.size(); ++k) {
        if (header.indexOf(header[k]) != k) {
            ChangeProblem &p = problem(Kind::RepeatedKey);
            p.given = header[k];
            p.line = rows.lines.first();
            return;
        }
    }
    if (!table) {
        table = csvTable(header);
        if (!table) {
            problem(Kind::CsvTableUnknown).given = header.join(u',');
            return;
        }
    }
    const QJsonArray records = csvRecords(*table, rows);
    if (m_plan.ok()) {
        run(QJsonObject{{QStringLiteral("tables"), QJsonObject{{table->key, records}}}});
    }
}

const CatalogueTable *Planner::csvTable(const QStringList &header) const
{
    // The table whose export has exactly these columns, else the one table
    // that has them all.
    const CatalogueTable *exact = nullptr;
    const CatalogueTable *holding = nullptr;
    int holdingCount = 0;
    for (const CatalogueTable &t : CatalogueTables()) {
        const bool holds = std::all_of(header.cbegin(), header.cend(), [&](const QString &key) {
            return t.field(m_edition, key) != nullptr;
        });
        if (!holds) {
            continue;
        }
        if (t.fields(m_edition).size() == header.size()) {
            exact = &t;
        }
        holding = &t;
        ++holdingCount;
    }
    return exact ? exact : holdingCount == 1 ? holding : nullptr;
}

QJsonArray Planner::csvRecords(const CatalogueTable &table, const CsvRows &csv)
{
    const QStringList &header = csv.rows.first();
    QList<const CatalogueField *> fields;
    for (const QString &key : header) {
        const CatalogueField *f = table.field(m_edition, key);
        if (!f) {
            ChangeProblem &p = problem(Kind::UnknownField, table.key, -1, key);
            p.other = CatalogueFieldKeys(table, m_edition);
        }
        fields.append(f);
    }
    QJsonArray records;
    for (qsizetype row = 1; row < csv.rows.size(); ++row) {
        const QStringList &cells = csv.rows[row];
        if (cells.size() != header.size()) {
            ChangeProblem &p = problem(Kind::CsvCellCount, table.key);
            p.line = csv.lines[row];
            p.value = cells.size();
            p.limit = int(header.size());
            continue;
        }
        QJsonObject record;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            if (!fields[k]) {
                continue;
            }
            // A name as text, with the spreadsheet guard taken off; a
            // number as a number where the cell holds one.
            if (fields[k]->get(m_file.model, 0).isText) {
                record.insert(header[k], CsvUnguarded(cells[k]));
                continue;
            }
            bool ok = false;
            const qint64 n = cells[k].toLongLong(&ok);
            if (ok && std::fabs(double(n)) <= kLargestExact) {
                record.insert(header[k], double(n));
            } else {
                record.insert(header[k], cells[k]);
            }
        }
        records.append(record);
    }
    return records;
}

void Planner::run(const QJsonObject &root)
{
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("format")) {
            const double format = it.value().toDouble(-1);
            if (!it.value().isDouble() || format != std::floor(format) || format < 1) {
                ChangeProblem &p = problem(Kind::NotAWholeNumber, {}, -1, key);
                p.given = jsonText(it.value());
                p.min = 1;
                p.max = kExportFormat;
            } else if (format > kExportFormat) {
                problem(Kind::NewerFormat).value = qint64(qMin(format, kLargestExact));
            }
        } else if (key == QLatin1String("tool")) {
            // Which program wrote the export: for the reader, not for us.
        } else if (key == QLatin1String("edition")) {
            const QString edition = it.value().toString();
            if (edition != EditionKey(m_edition)) {
                ChangeProblem &p = problem(Kind::OtherEdition);
                p.given = edition;
                p.other = EditionKey(m_edition);
            }
        } else if (key == QLatin1String("bases")) {
            // The bases an export states are where that file held its
            // tables; changes go by record number, so they are not compared.
            if (!it.value().isObject()) {
                problem(Kind::BasesNotAnObject);
            }
        } else if (key == QLatin1String("tables")) {
            if (!it.value().isObject()) {
                problem(Kind::TablesNotAnObject);
            } else {
                readTables(it.value().toObject());
            }
        } else {
            problem(Kind::UnknownKey).given = key;
        }
    }
    if (m_compare) {
        return; // the differences are listed as the records are read
    }
    checkPlaceholders();
    checkNamesTaken();
    if (m_plan.ok()) {
        collectChanges();
    }
}

void Planner::readTables(const QJsonObject &tables)
{
    // In catalogue order, so that changes and problems come out in export order.
    QSet<QString> known;
    for (const CatalogueTable &t : CatalogueTables()) {
        known.insert(t.key);
        if (!tables.contains(t.key)) {
            continue;
        }
        const QJsonValue records = tables.value(t.key);
        if (!records.isArray()) {
            problem(Kind::TableNotAnArray, t.key);
            continue;
        }
        if (!TableInFile(t, m_file.profile)) {
            problem(Kind::TableNotInFile, t.key);
            continue;
        }
        QSet<int> seen;
        for (const QJsonValue &record : records.toArray()) {
            readRecord(t, record, seen);
        }
    }
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (!known.contains(it.key())) {
            problem(Kind::UnknownTable, it.key());
        }
    }
}

void Planner::readRecord(const CatalogueTable &table, const QJsonValue &value, QSet<int> &seen)
{
    if (!value.isObject()) {
        problem(Kind::RecordNotAnObject, table.key);
        return;
    }
    const QJsonObject record = value.toObject();
    const QJsonValue no = record.value(QLatin1String("no"));
    const int count = table.records(m_edition);
    const double d = no.toDouble(-1);
    if (!no.isDouble() || d != std::floor(d) || d < 0 || d >= count) {
        ChangeProblem &p = problem(Kind::RecordNumberWrong, table.key);
        p.given = jsonText(no);
        p.min = 0;
        p.max = count - 1;
        return;
    }
    const int r = int(d);
    if (seen.contains(r)) {
        problem(Kind::RecordTwice, table.key, r);
        return;
    }
    seen.insert(r);
    if (m_compare) {
        compareRecord(table, r, record);
        return;
    }
    if (!table.listed(m_file.model, r)) {
        problem(Kind::RecordNotListed, table.key, r);
        return;
    }
    bool touched = false;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() == QLatin1String("no")) {
            continue;
        }
        if (it.key() == QLatin1String("placeholder")) {
            // The export's mark of a placeholder: it tells the reader, it changes nothing.
            if (!it.value().isBool()) {
                problem(Kind::NotAFlag, table.key, r, it.key()).given = jsonText(it.value());
            }
            continue;
        }
        const CatalogueField *field = nullptr;
        const std::optional<FieldValue> v = given(table, r, it.key(), it.value(), field);
        if (!v || *v == field->get(m_file.model, r)) {
            continue; // the wrong form (told), or no change
        }
        if (std::optional<ChangeProblem> why = refusal(table, *field, *v)) {
            why->table = table.key;
            why->record = r;
            why->field = field->key;
            m_plan.problems.append(*why);
            continue;
        }
        field->set(m_plan.model, r, *v);
        touched = true;
        if (field->kind == FieldKind::Name) {
            m_renamed.append({&table, r});
        }
    }
    if (touched) {
        m_touched.append({&table, r});
    }
}

std::optional<FieldValue> Planner::given(const CatalogueTable &table, int record,
                                         const QString &key, const QJsonValue &json,
                                         const CatalogueField *&field)
{
    field = table.field(m_edition, key);
    if (!field) {
        problem(Kind::UnknownField, table.key, record, key).other =
            CatalogueFieldKeys(table, m_edition);
        return std::nullopt;
    }
    return valueOf(table, record, *field, json);
}

std::optional<FieldValue> Planner::valueOf(const CatalogueTable &table, int record,
                                           const CatalogueField &field, const QJsonValue &json)
{
    const bool textField = field.get(m_file.model, record).isText;
    if (textField) {
        if (!json.isString()) {
            problem(Kind::NotAText, table.key, record, field.key).given = jsonText(json);
            return std::nullopt;
        }
        return FieldValue::of(json.toString());
    }
    if (field.kind == FieldKind::Flag && json.isBool()) {
        return FieldValue::of(qint64(json.toBool() ? 1 : 0));
    }
    const double d = json.toDouble();
    if (!json.isDouble() || !std::isfinite(d) || d != std::floor(d) ||
        std::fabs(d) > kLargestExact) {
        ChangeProblem &p = problem(Kind::NotAWholeNumber, table.key, record, field.key);
        p.given = jsonText(json);
        p.min = field.min;
        p.max = field.max;
        p.codeList = field.allowed ? field.codeList : CodeList::Range;
        return std::nullopt;
    }
    return FieldValue::of(qint64(d));
}

std::optional<ChangeProblem> Planner::refusal(const CatalogueTable &table,
                                              const CatalogueField &field,
                                              const FieldValue &value) const
{
    ChangeProblem p;
    p.value = value.number;
    p.given = ValueText(value);
    p.min = field.min;
    p.max = field.max;
    switch (field.kind) {
    case FieldKind::Fixed:
        p.kind = Kind::FieldFixed;
        return p;
    case FieldKind::Number:
        if (value.number < field.min || value.number > field.max) {
            p.kind = Kind::OutsideRange;
            return p;
        }
        return std::nullopt;
    case FieldKind::Code:
    case FieldKind::Flag:
        if (field.allowed) {
            if (!field.allowed(m_file.model, value.number)) {
                p.kind = Kind::NotInList;
                p.codeList = field.codeList;
                return p;
            }
        } else if (value.number < field.min || value.number > field.max) {
            p.kind = Kind::NotACode;
            return p;
        }
        return std::nullopt;
    case FieldKind::Name:
        return nameRefusal(table, value.text);
    }
    return std::nullopt;
}

std::optional<ChangeProblem> Planner::nameRefusal(const CatalogueTable &table,
                                                  const QString &name) const
{
    ChangeProblem p;
    p.given = name;
    const int limit = table.limit(m_edition);
    if (name.size() > limit) {
        p.kind = Kind::NameTooLong;
        p.limit = limit;
        return p;
    }
    if (CutName(name, limit) != name) {
        p.kind = Kind::NameSpaceAtEnd;
        return p;
    }
    if (name.isEmpty() && !table.emptyNameAllowed) {
        p.kind = Kind::NameEmpty;
        return p;
    }
    if (table.hasPlaceholder && name == kPlaceholderName) {
        p.kind = Kind::NamePlaceholder;
        return p;
    }
    if (holdsControlCharacter(name)) {
        p.kind = Kind::NameControlCharacter;
        return p;
    }
    // A 0 byte would end the name early, and a character code page 932
    // lacks would be written as "?": either way the file would not hold it.
    const QString readBack = DecodeName(EncodeName(name));
    if (readBack != name) {
        p.kind = Kind::NameNotEncodable;
        p.other = readBack;
        return p;
    }
    return std::nullopt;
}

void Planner::compareRecord(const CatalogueTable &table, int r, const QJsonObject &record)
{
    // Two placeholders show copies of the records before them, whose
    // differences are listed there.
    const QJsonValue givenName = record.value(QLatin1String("name"));
    if (IsPlaceholderRecord(table, m_edition, m_file.model, r) && givenName.isString() &&
        givenName.toString() == kPlaceholderName) {
        return;
    }
    QString name = RecordName(table, m_edition, m_file.model, r);
    if (name.isEmpty() || IsPlaceholderRecord(table, m_edition, m_file.model, r)) {
        name = givenName.toString();
    }
    // In the page's order of the fields.
    QList<std::pair<qsizetype, FieldChange>> found;
    const QList<CatalogueField> &fields = table.fields(m_edition);
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() == QLatin1String("no") || it.key() == QLatin1String("placeholder")) {
            continue;
        }
        const CatalogueField *field = nullptr;
        const std::optional<FieldValue> v = given(table, r, it.key(), it.value(), field);
        if (!v) {
            continue;
        }
        const FieldValue was = field->get(m_file.model, r);
        if (*v != was) {
            found.append(
                {field - fields.constData(), FieldChange{table.key, r, name, field->key, was, *v}});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[index, change] : std::as_const(found)) {
        m_plan.changes.append(change);
    }
}

void Planner::checkPlaceholders()
{
    // A placeholder shows a copy of the record before it. Left unnamed and
    // given what the changed record before it now holds (a bulk edit of
    // every record, an earlier export given back), it is what an export
    // would show: no change. Any other change to it would be dropped by the
    // store, which skips a placeholder never named, so it is refused.
    for (qsizetype i = 0; i < m_touched.size(); ++i) {
        const auto [table, r] = m_touched[i];
        if (!IsPlaceholderRecord(*table, m_edition, m_plan.model, r) || r == 0) {
            continue;
        }
        bool copy = true;
        for (const CatalogueField &f : table->fields(m_edition)) {
            if (f.kind == FieldKind::Name || f.key == QLatin1String("no")) {
                continue;
            }
            // Fields in which the loaded placeholder differs from the record
            // before it were made so at load; they keep their loaded value.
            const bool copied = f.get(m_file.model, r) == f.get(m_file.model, r - 1);
            const FieldValue shown = copied ? f.get(m_plan.model, r - 1) : f.get(m_file.model, r);
            if (f.get(m_plan.model, r) != shown) {
                copy = false;
                break;
            }
        }
        if (copy) {
            // A table with a placeholder is one a store writes.
            CopyRecord(*table->target, r, m_file.model, m_plan.model);
            m_touched.removeAt(i--);
        } else {
            problem(Kind::PlaceholderUnnamed, table->key, r);
        }
    }
}

void Planner::checkNamesTaken()
{
    // Against the names after every change, so that two records may swap
    // their names in one change set.
    for (const auto &[table, r] : std::as_const(m_renamed)) {
        const CatalogueField *name = table->field(m_edition, QStringLiteral("name"));
        const QString mine = name->get(m_plan.model, r).text;
        for (int k = 0; k < table->records(m_edition); ++k) {
            if (k != r && table->listed(m_plan.model, k) &&
                name->get(m_plan.model, k).text == mine) {
                ChangeProblem &p = problem(Kind::NameTaken, table->key, r, name->key);
                p.given = mine;
                p.otherRecord = k;
                break;
            }
        }
    }
}

void Planner::collectChanges()
{
    for (const CatalogueTable &t : CatalogueTables()) {
        QList<int> records;
        for (const auto &[table, r] : std::as_const(m_touched)) {
            if (table == &t) {
                records.append(r);
            }
        }
        std::sort(records.begin(), records.end());
        const qsizetype before = m_plan.changes.size();
        for (int r : std::as_const(records)) {
            CompareRecords(t, m_edition, m_file.model, m_plan.model, r, m_plan.changes);
        }
        if (m_plan.changes.size() > before && t.target) {
            m_plan.targets.set(*t.target);
        }
    }
}

} // namespace

ChangePlan PlanChanges(const LoadedUserFile &file, QByteArrayView json)
{
    ChangePlan plan;
    Planner(file, plan).runJson(json);
    return plan;
}

ChangePlan PlanCsvChanges(const LoadedUserFile &file, QByteArrayView csv,
                          const CatalogueTable *table)
{
    ChangePlan plan;
    Planner(file, plan).runCsv(csv, table);
    return plan;
}

ChangePlan CompareWithExport(const LoadedUserFile &file, QByteArrayView json)
{
    ChangePlan plan;
    Planner(file, plan, true).runJson(json);
    return plan;
}

StoreOutcome StorePlannedChanges(const LoadedUserFile &file, const ChangePlan &plan)
{
    Q_ASSERT(plan.ok() && !plan.targets.none());
    return StoreIntoUserFile(file, plan.model, plan.targets);
}

} // namespace vz4
