#include "PlayDatePage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"
#include "pages/OutOfRangeTip.h"
#include "pages/PageContext.h"
#include "userfile/ScenarioModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

namespace vz4 {

PlayDatePage::PlayDatePage(QWidget *parent)
    : RecordPage(QStringLiteral("プレイ年月"), QStringLiteral("fraPlayDate"), WriteTarget::PlayDate,
                 parent)
{}

void PlayDatePage::buildControls()
{
    m_year = CreateNumericField(Uct::YYYY, this);
    m_season = CreateFixedListCombo(FixedList::MM, this);
    bindField(m_season, FieldId::PlaySeason);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_year, 0, 0);
    grid->addWidget(m_season, 0, 1);
    grid->addWidget(writeBox(), 1, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

void PlayDatePage::fillPageValueLists()
{
    FillFixedList(m_season, FixedList::MM);
}

void PlayDatePage::loadPage(const PageContext &context)
{
    m_model = context.model;
    // A year outside the field's range shows at the nearer bound, which the
    // next commit stores. A season code that no entry carries leaves
    // the combo without a selection, so an earlier file's season is never
    // shown (and stored) for this one.
    OutOfRangeTip::show(m_year, 0, m_model->playDate.year);
    SelectCode(m_season, m_model->playDate.season);
}

void PlayDatePage::clearPage()
{
    m_model = nullptr;
    SelectCode(m_season, -1);
}

void PlayDatePage::commitShownRecord()
{
    if (!m_model) {
        return;
    }
    PlayDate &date = m_model->playDate;
    date.year = static_cast<qint16>(RoundValue(m_year->value()));
    if (const std::optional<int> code = SelectedCode(m_season)) {
        date.season = static_cast<quint8>(*code);
    }
}

} // namespace vz4
