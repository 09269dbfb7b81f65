/*
 * Turns the number typed in a numeric field into the name of the record it indexes, and keeps a
 * label in step with it. The constructor names the label after its field, follows the field's
 * Change signal and shows a first text. Each refresh asks the model source anew, so no model
 * pointer is kept between calls, and nameOf picks between blank, "なし" and the record's name.
 */
#include "RecordNameLabel.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "pages/FormControls.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

namespace vz4 {

namespace {

const QString kNone = QStringLiteral("なし");

int recordCount(NamedTable table)
{
    switch (table) {
    case NamedTable::Generals:
        return Layout::kGeneralCount;
    case NamedTable::Cities:
        return Layout::kCityCount;
    case NamedTable::Countries:
        return Layout::kCountryCount;
    }
    return 0;
}

int nameLimit(NamedTable table)
{
    switch (table) {
    case NamedTable::Generals:
        return NameLimit::kGeneral;
    case NamedTable::Cities:
        return NameLimit::kCity;
    case NamedTable::Countries:
        return NameLimit::kCountry;
    }
    return 0;
}

// "uctSyozokuBNo(3)" -> "lblSyozokuBNoName(3)", "uctKokuou" -> "lblKokuouName".
QString labelName(const QString &fieldName)
{
    // The cut falls before the bracket, so "Name" goes between the base and "(3)"; a field without
    // a bracket gets an empty index.
    const qsizetype open = fieldName.indexOf(QLatin1Char('('));
    const QString base = open < 0 ? fieldName : fieldName.left(open);
    const QString index = open < 0 ? QString() : fieldName.mid(open);
    return FormControls::labelFor(base) + QStringLiteral("Name") + index;
}

} // namespace

RecordNameLabel::RecordNameLabel(uctUDText *field, NamedTable table, ModelSource model,
                                 QWidget *parent)
    : QLabel(parent), m_field(field), m_table(table), m_model(std::move(model))
{
    setObjectName(labelName(field->objectName()));
    setTextFormat(Qt::PlainText);
    connect(field, &uctUDText::Change, this, &RecordNameLabel::refresh);
    // Change only reports later changes, so the number the field already holds needs this first
    // call.
    refresh();
}

void RecordNameLabel::refresh()
{
    setText(nameOf(m_model(), m_table, RoundValue(m_field->value())));
}

int RecordNameLabel::longestNameWidth() const
{
    return fontMetrics().horizontalAdvance(FormControls::widestName(nameLimit(m_table)));
}

QString RecordNameLabel::nameOf(const ScenarioModel *model, NamedTable table, qint64 number)
{
    // The order of the checks guards the index: -1 ends here as blank, a number equal to the
    // record count ends below as "なし", and only 0 to count - 1 reaches the cast and the arrays.
    if (!model || number < 0) {
        return QString();
    }
    if (number >= recordCount(table)) {
        return kNone;
    }
    const auto k = size_t(number);
    switch (table) {
    case NamedTable::Generals: {
        const QString &name = model->generals[k].name;
        // Only generals have their placeholder blanked; city and country names are shown as
        // stored.
        return name == kPlaceholderName ? QString() : name;
    }
    case NamedTable::Cities:
        return model->cities[k].name;
    case NamedTable::Countries:
        return model->countries[k].name;
    }
    return QString();
}

} // namespace vz4
