#include "GeneralPage.h"

#include "FormControls.h"
#include "ModelLists.h"
#include "ValueLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

using namespace FormControls;

GeneralPage::GeneralPage(QWidget *parent)
    : RecordPage(QStringLiteral("武将情報"), QStringLiteral("fraMan"), WriteTarget::Generals,
                 parent)
{
    m_region = CreateFixedListCombo(FixedList::ManChiiki, this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label(QStringLiteral("lblManChiiki"), QStringLiteral("出身地域"), this), 0, 0);
    grid->addWidget(m_region, 0, 1);
    grid->addWidget(writeBox(), 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
}

void GeneralPage::fillValueLists()
{
    FillFixedList(m_region, FixedList::ManChiiki);
}

void GeneralPage::rebuild(ScenarioModel &model, Edition edition)
{
    Q_UNUSED(edition);
    FillCombo(m_region, ModelLists::regions(model));
}

void GeneralPage::clear()
{
    FillCombo(m_region, {});
}
