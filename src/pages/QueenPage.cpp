#include "QueenPage.h"

#include "FormControls.h"
#include "ModelLists.h"
#include "ValueLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

using namespace FormControls;

QueenPage::QueenPage(QWidget *parent)
    : RecordPage(QStringLiteral("后情報"), QStringLiteral("fraKisaki"), WriteTarget::Queens, parent)
{
    m_region = CreateFixedListCombo(FixedList::Chiiki, this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label(QStringLiteral("lblChiiki"), QStringLiteral("出身地域"), this), 0, 0);
    grid->addWidget(m_region, 0, 1);
    grid->addWidget(writeBox(), 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
}

void QueenPage::fillValueLists()
{
    FillFixedList(m_region, FixedList::Chiiki);
}

void QueenPage::rebuild(ScenarioModel &model, Edition edition)
{
    Q_UNUSED(edition);
    FillCombo(m_region, ModelLists::regions(model));
}

void QueenPage::clear()
{
    FillCombo(m_region, {});
}
