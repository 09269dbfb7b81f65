/*
 * Shows one entry of the model's standby table at a time, in fields beside a filtered list.
 * buildControls() must run first, since showRecord(), commitRecord() and clearControls()
 * dereference the controls it creates. Values go from the record into the fields in showRecord(),
 * and year and city come back in commitRecord(), which leaves generalNo alone. That number also
 * ties the list to the table: entryLabel() begins with it and recordForEntry() searches for it. As
 * a stored number may point outside the general table, the name lookups check it with
 * namesGeneral() first.
 */
#include "StandbyPage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "pages/FormControls.h"
#include "pages/ListBoxEntries.h"
#include "pages/OutOfRangeTip.h"
#include "pages/PageContext.h"
#include "pages/RecordNameLabel.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vz4 {

using namespace FormControls;

namespace {

// Guards the index into the general table: generalNo is signed, so both a negative number and one
// past the end are turned away.
bool namesGeneral(qint16 generalNo)
{
    return generalNo >= 0 && generalNo < Layout::kGeneralCount;
}

// The general's number as the labels begin with it: three digits or more.
QString numberPart(int generalNo)
{
    // With an empty name the label is only number and colon: general 7 gives "007:", and chopping
    // the colon leaves "007".
    QString label = MakeListLabel(generalNo, 3, QString());
    label.chop(1); // the colon
    return label;
}

} // namespace

StandbyPage::StandbyPage(UserPrompts &prompts, QWidget *parent)
    : ListPage(QStringLiteral("待機武将"), QStringLiteral("fraTaikiB"), WriteTarget::Standby,
               prompts, parent)
{}

void StandbyPage::buildControls()
{
    auto entries = std::make_unique<ListBoxEntries>(QStringLiteral("lstTaikiB"), this);
    // Taken before the move below, which empties entries; the filter and the width setting still
    // need the list object.
    ListBoxEntries &standby = *entries;
    makeList(std::move(entries), QStringLiteral("txtTaikiBIndex"));
    QLineEdit *filter = makeFilter(QStringLiteral("txtTaikiBFilter"), standby);
    // The width covers the "000:" prefix as well as the longest general's name, since a label
    // holds both.
    standby.holdWhole(widestName(NameLimit::kGeneral, QStringLiteral("000:")));
    m_number = shownNumberBox(QStringLiteral("txtTaikiBNo"), this);
    m_name = displayBox(QStringLiteral("txtTaikiBName"), this);
    bindField(m_number, FieldId::StandbyGeneralNo);
    bindField(m_name, FieldId::StandbyGeneralName);
    roomForName(m_name, NameLimit::kGeneral);
    m_year = CreateNumericField(Uct::TaikiBTouzyouNen, this);
    m_city = CreateNumericField(Uct::TaikiBCityNo, this);
    m_cityName = new RecordNameLabel(
        m_city, NamedTable::Cities, [this]() -> const ScenarioModel * { return model(); }, this);

    // The filter above the list; the fields beside them, each behind its label.
    auto *grid = new QGridLayout(this);
    grid->addWidget(filter, 0, 0);
    // The list spans grid rows 1 to 6. Row 6 has no field and takes the spare height, so the
    // fields stay together at the top.
    grid->addWidget(list().widget(), 1, 0, 6, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lblTaikiBNo"), m_number, this), 0, 1);
    grid->addWidget(m_number, 0, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lblTaikiBName"), m_name, this), 1, 1);
    grid->addWidget(m_name, 1, 2, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lblTaikiBTouzyouNen"), m_year, this), 2, 1);
    grid->addWidget(m_year, 2, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lblTaikiBCityNo"), m_city, this), 3, 1);
    grid->addWidget(m_city, 3, 2);
    grid->addWidget(m_cityName, 3, 3);
    grid->addWidget(writeBox(), 4, 1, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
}

int StandbyPage::recordCount() const
{
    return Layout::kStandbyCount;
}

QString StandbyPage::recordName(int record) const
{
    // A number outside the table gives an empty name instead of an index past the end.
    const qint16 general = model()->standby[record].generalNo;
    return namesGeneral(general) ? model()->generals[general].name : QString();
}

void StandbyPage::setRecordName(int record, const QString &name)
{
    Q_UNUSED(record);
    Q_UNUSED(name);
}

bool StandbyPage::isListed(int record) const
{
    return namesGeneral(model()->standby[record].generalNo);
}

QString StandbyPage::entryLabel(int record) const
{
    // The general's name at the load; a later rename does not change the entry.
    const qint16 general = model()->standby[record].generalNo;
    return MakeListLabel(
        general, 3, namesGeneral(general) ? context()->generalNames.value(general) : QString());
}

std::optional<int> StandbyPage::recordForEntry(int row) const
{
    // The row is matched by its text, not its position, because the list may leave entries out.
    // "012:" yields "012", which finds the first entry with generalNo 12; if entries 5 and 9 both
    // name that general, either row leads to 5.
    const QString number = list().text(row).left(3);
    for (int i = 0; i < recordCount(); ++i) {
        if (numberPart(model()->standby[i].generalNo) == number) {
            return i;
        }
    }
    return std::nullopt;
}

void StandbyPage::showRecord(int record)
{
    const StandbyRecord &entry = model()->standby[record];
    m_number->setText(QString::number(entry.generalNo));
    m_name->setText(recordName(record));
    OutOfRangeTip::show(m_year, record, entry.appearanceYear);
    OutOfRangeTip::show(m_city, record, entry.appearanceCity);
    // Comes after the city field is set, because the label names the city whose number stands
    // there.
    m_cityName->refresh();
}

void StandbyPage::commitRecord(int record)
{
    StandbyRecord &entry = model()->standby[record];
    // The fields hold whole numbers in their fields' ranges, which fit these widths.
    entry.appearanceYear = static_cast<qint16>(RoundValue(m_year->value()));
    entry.appearanceCity = static_cast<quint8>(RoundValue(m_city->value()));
}

void StandbyPage::clearControls()
{
    m_number->clear();
    m_name->clear();
    m_cityName->refresh();
}

} // namespace vz4
