#include "ChangeSet.h"

#include "NameField.h"
#include "TableExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Integers a JSON number holds exactly.
constexpr double kLargestExact = 9007199254740992.0; // 2^53

QString rangeText(qint64 min, qint64 max)
{
    return QStringLiteral("%1..%2").arg(min).arg(max);
}

// Line and column (from 1) of a byte offset, for a message about malformed JSON.
QString placeOf(QByteArrayView json, qsizetype offset)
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
    return QStringLiteral("line %1, column %2").arg(line).arg(offset - lineStart + 1);
}

class Planner
{
public:
    Planner(const LoadedUserFile &file, ChangePlan &plan)
        : m_file(file), m_edition(file.profile.edition), m_plan(plan)
    {}

    void run(QByteArrayView json);

private:
    void problem(const QString &table, int record, const QString &field, const QString &reason)
    {
        m_plan.problems.append(ChangeProblem{table, record, field, reason});
    }
    void readTables(const QJsonObject &tables);
    void readRecord(const CatalogueTable &table, const QJsonValue &value, QSet<int> &seen);
    // The value of the change, or none (with a problem) when it has the wrong form.
    std::optional<FieldValue> valueOf(const CatalogueTable &table, int record,
                                      const CatalogueField &field, const QJsonValue &json);
    // Empty when the page would take the new value.
    QString refusal(const CatalogueTable &table, const CatalogueField &field,
                    const FieldValue &value) const;
    QString nameRefusal(const CatalogueTable &table, const QString &name) const;
    void checkPlaceholders();
    void checkNamesTaken();
    void collectChanges();

    const LoadedUserFile &m_file;
    const Edition m_edition;
    ChangePlan &m_plan;
    // Records given in the change set, and those among them given a new name.
    QList<std::pair<const CatalogueTable *, int>> m_touched;
    QList<std::pair<const CatalogueTable *, int>> m_renamed;
};

void Planner::run(QByteArrayView json)
{
    m_plan.model = m_file.model;
    // Editors on Windows often start a UTF-8 file with a byte order mark.
    if (json.startsWith("\xEF\xBB\xBF")) {
        json = json.sliced(3);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        problem({}, -1, {},
                QStringLiteral("malformed JSON at %1: %2")
                    .arg(placeOf(json, error.offset), error.errorString()));
        return;
    }
    if (!doc.isObject()) {
        problem({}, -1, {}, QStringLiteral("the change set must be a JSON object"));
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("edition")) {
            const QString edition = it.value().toString();
            if (edition != EditionKey(m_edition)) {
                problem({}, -1, {},
                        QStringLiteral("the change set is for the edition %1, the file is %2")
                            .arg(ValueText(FieldValue::of(edition)), EditionKey(m_edition)));
            }
        } else if (key == QLatin1String("bases")) {
            // The bases an export states are where that file held its
            // tables; changes go by record number, so they are not compared.
            if (!it.value().isObject()) {
                problem({}, -1, {}, QStringLiteral("\"bases\" must be an object"));
            }
        } else if (key == QLatin1String("tables")) {
            if (!it.value().isObject()) {
                problem({}, -1, {}, QStringLiteral("\"tables\" must be an object"));
            } else {
                readTables(it.value().toObject());
            }
        } else {
            problem({}, -1, {},
                    QStringLiteral("unknown key %1 (the change set holds \"edition\", \"bases\" "
                                   "and \"tables\")")
                        .arg(ValueText(FieldValue::of(key))));
        }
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
            problem(t.key, -1, {}, QStringLiteral("must be an array of records"));
            continue;
        }
        if (!TableInFile(t, m_file.profile)) {
            problem(t.key, -1, {}, QStringLiteral("this table was not found in the file"));
            continue;
        }
        QSet<int> seen;
        for (const QJsonValue &record : records.toArray()) {
            readRecord(t, record, seen);
        }
    }
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (!known.contains(it.key())) {
            problem(it.key(), -1, {},
                    QStringLiteral("unknown table (the tables are %1)").arg(CatalogueTableKeys()));
        }
    }
}

void Planner::readRecord(const CatalogueTable &table, const QJsonValue &value, QSet<int> &seen)
{
    if (!value.isObject()) {
        problem(table.key, -1, {}, QStringLiteral("a record must be a JSON object"));
        return;
    }
    const QJsonObject record = value.toObject();
    const QJsonValue no = record.value(QLatin1String("no"));
    const int count = table.records(m_edition);
    const double d = no.toDouble(-1);
    if (!no.isDouble() || d != std::floor(d) || d < 0 || d >= count) {
        problem(table.key, -1, {},
                QStringLiteral("a record needs \"no\", its record number %1")
                    .arg(rangeText(0, count - 1)));
        return;
    }
    const int r = int(d);
    if (seen.contains(r)) {
        problem(table.key, r, {}, QStringLiteral("the record is given twice"));
        return;
    }
    seen.insert(r);
    if (!table.listed(m_file.model, r)) {
        problem(table.key, r, {},
                QStringLiteral("the page does not list this record, so it cannot be changed"));
        return;
    }
    bool touched = false;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() == QLatin1String("no")) {
            continue;
        }
        const CatalogueField *field = table.field(m_edition, it.key());
        if (!field) {
            problem(table.key, r, it.key(), QStringLiteral("unknown field"));
            continue;
        }
        const std::optional<FieldValue> v = valueOf(table, r, *field, it.value());
        if (!v || *v == field->get(m_file.model, r)) {
            continue; // the wrong form (told), or no change
        }
        const QString why = refusal(table, *field, *v);
        if (!why.isEmpty()) {
            problem(table.key, r, field->key, why);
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

std::optional<FieldValue> Planner::valueOf(const CatalogueTable &table, int record,
                                           const CatalogueField &field, const QJsonValue &json)
{
    const bool textField = field.get(m_file.model, record).isText;
    if (textField) {
        if (!json.isString()) {
            problem(table.key, record, field.key, QStringLiteral("must be a text"));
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
        problem(table.key, record, field.key, QStringLiteral("must be a whole number"));
        return std::nullopt;
    }
    return FieldValue::of(qint64(d));
}

QString Planner::refusal(const CatalogueTable &table, const CatalogueField &field,
                         const FieldValue &value) const
{
    switch (field.kind) {
    case FieldKind::Fixed:
        return QStringLiteral("the page shows this field but cannot change it");
    case FieldKind::Number:
        if (value.number < field.min || value.number > field.max) {
            return QStringLiteral("%1 is outside %2")
                .arg(value.number)
                .arg(rangeText(field.min, field.max));
        }
        return {};
    case FieldKind::Code:
    case FieldKind::Flag:
        if (field.allowed) {
            if (!field.allowed(m_file.model, value.number)) {
                return QStringLiteral("%1 is not %2").arg(value.number).arg(field.allowedText);
            }
        } else if (value.number < field.min || value.number > field.max) {
            return QStringLiteral("%1 is not among the codes %2")
                .arg(value.number)
                .arg(rangeText(field.min, field.max));
        }
        return {};
    case FieldKind::Name:
        return nameRefusal(table, value.text);
    }
    return {};
}

QString Planner::nameRefusal(const CatalogueTable &table, const QString &name) const
{
    const int limit = table.limit(m_edition);
    if (name.size() > limit) {
        return QStringLiteral("%1 is longer than %2 characters")
            .arg(ValueText(FieldValue::of(name)))
            .arg(limit);
    }
    if (CutName(name, limit) != name) {
        return QStringLiteral("%1 begins or ends with a space, which the page removes")
            .arg(ValueText(FieldValue::of(name)));
    }
    if (name.isEmpty() && !table.emptyNameAllowed) {
        return QStringLiteral("an empty name is never written: the record would keep its old "
                              "name in the file");
    }
    if (table.hasPlaceholder && name == kPlaceholderName) {
        return QStringLiteral("%1 stands for an unnamed record and is never written")
            .arg(ValueText(FieldValue::of(name)));
    }
    // A 0 byte would end the name early, and a character code page 932
    // lacks would be written as "?": either way the file would not hold it.
    const QString readBack = DecodeName(EncodeName(name));
    if (readBack != name) {
        return QStringLiteral("%1 cannot be written in code page 932 (Shift-JIS): it would read "
                              "back as %2")
            .arg(ValueText(FieldValue::of(name)), ValueText(FieldValue::of(readBack)));
    }
    return {};
}

void Planner::checkPlaceholders()
{
    // The store skips a placeholder that was never named, so its other
    // fields would be dropped without a word.
    for (const auto &[table, r] : std::as_const(m_touched)) {
        if (!table->hasPlaceholder) {
            continue;
        }
        const CatalogueField *name = table->field(m_edition, QStringLiteral("name"));
        if (name->get(m_plan.model, r).text == kPlaceholderName) {
            problem(table->key, r, {},
                    QStringLiteral("this is the placeholder for a new record: it is written only "
                                   "once it has a name, so give it one in the same change set"));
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
                problem(table->key, r, name->key,
                        QStringLiteral("%1 is already the name of record %2")
                            .arg(ValueText(FieldValue::of(mine)))
                            .arg(k));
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

QString ChangeProblem::text() const
{
    QString where = table;
    if (record >= 0) {
        where += u' ' + QString::number(record);
    }
    if (!field.isEmpty()) {
        where += u' ' + field;
    }
    return where.isEmpty() ? reason : where + QLatin1String(": ") + reason;
}

ChangePlan PlanChanges(const LoadedUserFile &file, QByteArrayView json)
{
    ChangePlan plan;
    Planner(file, plan).run(json);
    return plan;
}

StoreOutcome StorePlannedChanges(const LoadedUserFile &file, const ChangePlan &plan)
{
    Q_ASSERT(plan.ok() && !plan.targets.none());
    return StoreIntoUserFile(file, plan.model, plan.targets);
}
