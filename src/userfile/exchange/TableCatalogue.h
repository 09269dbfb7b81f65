#pragma once

#include "userfile/Edition.h"
#include "userfile/EditionProfile.h"
#include "userfile/ScenarioModel.h"
#include "userfile/WriteTargets.h"
#include "userfile/exchange/ValueCaptions.h"
#include "userfile/tables/FieldRules.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace vz4 {

// The tables and fields of a user file as the window's pages show them, for
// reading them out as text and for taking edits back in. Every field here is
// one the pages show; a field the pages show but cannot change is Fixed.

// One field's value: a number (codes and flags included) or a name.
struct FieldValue
{
    bool isText = false;
    qint64 number = 0;
    QString text;

    static FieldValue of(qint64 n) { return FieldValue{false, n, {}}; }
    static FieldValue of(const QString &s) { return FieldValue{true, 0, s}; }
    bool operator==(const FieldValue &) const = default;
};

enum class FieldKind {
    Number, // a numeric up-down field of the page: min to max
    Code,   // a combo box: one of the codes its list offers
    Flag,   // a check box: 0 or 1, one bit of the file
    Name,   // the record's name, changed by the page's rename command
    Fixed,  // shown but never changed on the page
};

struct CatalogueField
{
    QString key;
    FieldKind kind = FieldKind::Fixed;
    // The field's rule, which every page control of it follows; none for the
    // record number.
    std::optional<FieldId> id;
    // Number: the field's range. Code: the codes of a fixed list run from min
    // to max unless allowed is set. Both from the field's rule.
    qint64 min = 0;
    qint64 max = 0;
    // Code lists filled from the loaded file (named countries, named cities).
    std::function<bool(const ScenarioModel &, qint64)> allowed;
    CodeList codeList = CodeList::Range; // what allowed accepts
    QString caption;                     // what the page shows beside it
    QList<ValueEntry> codes;             // a fixed combo box's codes with their captions

    std::function<FieldValue(const ScenarioModel &, int)> get;
    // Stores a checked value into the model as the page's commit does.
    std::function<void(ScenarioModel &, int, const FieldValue &)> set;
};

struct CatalogueTable
{
    QString key;
    std::optional<TableId> table;      // none for the fixed play fields
    std::optional<WriteTarget> target; // none for a table that is never written
    int nameLimit = 0;                 // characters; 0 when the table has no editable name
    int nameLimitPk = 0;
    bool emptyNameAllowed = false; // the store writes an empty name (else it skips the record)
    bool hasPlaceholder = false;   // generals and queens
    std::function<int(Edition)> records;
    // Records the page lists: only these can be shown and changed, and their
    // names are the ones a new name is compared with.
    std::function<bool(const ScenarioModel &, int)> listed;
    QList<CatalogueField> plainFields;
    QList<CatalogueField> pkFields;

    const QList<CatalogueField> &fields(Edition e) const
    {
        return e == Edition::Pk ? pkFields : plainFields;
    }
    const CatalogueField *field(Edition e, QStringView key) const;
    int limit(Edition e) const { return e == Edition::Pk ? nameLimitPk : nameLimit; }
};

// Every table in the order of an export: regions, item names, troop types,
// countries, cities, generals, standby generals, queens, play date, play countries.
const QList<CatalogueTable> &CatalogueTables();
const CatalogueTable *FindCatalogueTable(QStringView key);
// The table keys joined by ", ", for messages.
QString CatalogueTableKeys();
// The field keys of a table in one edition joined by ", ", for messages.
QString CatalogueFieldKeys(const CatalogueTable &table, Edition edition);

// True for the general or queen that stands ready as a new record: it shows
// a copy of the record before it under the placeholder name, and the store
// writes it only once it is named.
bool IsPlaceholderRecord(const CatalogueTable &table, Edition edition, const ScenarioModel &model,
                         int record);

} // namespace vz4
