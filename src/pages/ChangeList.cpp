/*
 * Lists field differences as a two-level tree, with a heading for each group that has changes and
 * one line per changed field below it. showChanges rebuilds the tree from nothing: it finds each
 * change's table in the catalogue, matches the table's target with the group and turns codes into
 * captions. Each line carries its target and record number as item data, and the handler set up in
 * the constructor reads them back to emit recordChosen.
 */
#include "ChangeList.h"

#include "userfile/ScenarioModel.h"
#include "userfile/exchange/FieldCaptions.h"
#include "userfile/exchange/TableCatalogue.h"

#include <QHeaderView>

namespace vz4 {

namespace {

constexpr int kTargetRole = Qt::UserRole;
constexpr int kRecordRole = Qt::UserRole + 1;

// The name of the record number of the table key, when it has one.
QString recordNamed(const QString &key, qint64 number, const ScenarioModel &model, Edition edition)
{
    // An unknown key, or a number outside 0 to records - 1 for this edition, gives an empty name,
    // and valueText then shows the bare number.
    const CatalogueTable *table = FindCatalogueTable(key);
    if (!table || number < 0 || number >= table->records(edition)) {
        return {};
    }
    return RecordName(*table, edition, model, int(number));
}

QString valueText(const CatalogueTable &table, const CatalogueField *field, const FieldValue &value,
                  const ScenarioModel &model, Edition edition)
{
    if (value.isText) {
        return value.text;
    }
    const QString number = QString::number(value.number);
    // field is null when the catalogue has no such field for this edition; its value is then shown
    // as a plain number.
    if (!field || field->kind != FieldKind::Code) {
        return number;
    }
    QString caption;
    for (const ValueEntry &entry : FieldCodes(table.key, field->key)) {
        if (entry.code == value.number) {
            caption = entry.caption;
            break;
        }
    }
    // The field's own codes come first; a country or city name is looked up only when they gave no
    // caption.
    if (caption.isEmpty()) {
        switch (field->codeList) {
        case CodeList::NamedCountries:
        case CodeList::NoneOrNamedCountries:
            caption = recordNamed(QStringLiteral("countries"), value.number, model, edition);
            break;
        case CodeList::NamedCitiesOrNone:
            caption = recordNamed(QStringLiteral("cities"), value.number, model, edition);
            break;
        case CodeList::Range:
            break;
        }
    }
    // Code 3 with the caption X becomes "3 (X)"; without a caption it stays "3".
    return caption.isEmpty() ? number : number + QStringLiteral(" (") + caption + u')';
}

} // namespace

ChangeList::ChangeList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lstChanges"));
    setColumnCount(5);
    setHeaderLabels({QStringLiteral("番号"), QStringLiteral("名前"), QStringLiteral("項目"),
                     QStringLiteral("変更前"), QStringLiteral("変更後")});
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Headings carry no record data, so choosing one emits nothing; item is null when no item
        // is current any more.
        if (item && item->data(0, kRecordRole).isValid()) {
            emit recordChosen(WriteTarget(item->data(0, kTargetRole).toInt()),
                              item->data(0, kRecordRole).toInt());
        }
    });
}

void ChangeList::showChanges(const QList<FieldChange> &changes, const QList<Group> &groups,
                             const ScenarioModel &model, Edition edition)
{
    // clear() can change the current item, which would emit recordChosen for a line the user did
    // not choose. The block lasts until the function returns.
    const QSignalBlocker quiet(this);
    clear();
    m_count = 0;
    for (const Group &group : groups) {
        QTreeWidgetItem *heading = nullptr;
        for (const FieldChange &change : changes) {
            const CatalogueTable *table = FindCatalogueTable(change.table);
            // A change whose table is not in the catalogue, or whose target is in no group, is
            // neither shown nor counted.
            if (!table || table->target != group.target) {
                continue;
            }
            if (!heading) {
                QString text = group.title;
                if (!group.written) {
                    text += QStringLiteral(" (書換対象のチェックが外れているため書き込まれません)");
                }
                heading = new QTreeWidgetItem(this, {text});
                heading->setFirstColumnSpanned(true);
                heading->setExpanded(true);
            }
            const CatalogueField *field = table->field(edition, change.field);
            QString caption = FieldCaption(change.table, change.field);
            if (caption.isEmpty()) {
                caption = change.field;
            }
            auto *line = new QTreeWidgetItem(
                heading, {QString::number(change.record), change.name, caption,
                          valueText(*table, field, change.before, model, edition),
                          valueText(*table, field, change.after, model, edition)});
            line->setData(0, kTargetRole, int(group.target));
            line->setData(0, kRecordRole, change.record);
            ++m_count;
        }
        if (heading) {
            heading->setFirstColumnSpanned(true);
        }
    }
}

} // namespace vz4
