/*
 * Shows one region of the model at a time and takes back its culture sphere. The build step makes
 * the controls, then fills the sphere's choices, and only then is a record loaded into them.
 * showRecord copies three values out of the model, but commitRecord returns just the sphere: the
 * name reaches the model through setRecordName, and the number is display only.
 */
#include "RegionPage.h"

#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"
#include "pages/FormControls.h"
#include "pages/ListBoxEntries.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vz4 {

using namespace FormControls;

RegionPage::RegionPage(UserPrompts &prompts, QWidget *parent)
    : ListPage(QStringLiteral("文化圏"), QStringLiteral("fraBunkaken"), WriteTarget::Regions,
               prompts, parent)
{}

void RegionPage::buildControls()
{
    auto entries = std::make_unique<ListBoxEntries>(QStringLiteral("lstBunkaken"), this);
    // The entries are set up before makeList takes ownership; after the move the local pointer is
    // empty and the list is reached through list().
    entries->holdWhole(widestName(NameLimit::kRegion));
    makeList(std::move(entries), QStringLiteral("txtBunkakenIndex"));
    m_name = nameBox(QStringLiteral("txtBunkakenName"), this);
    roomForName(m_name, NameLimit::kRegion);
    m_rename = button(QStringLiteral("cmdBunkakenChange"), QStringLiteral("名前変更"), this);
    m_sphere = CreateFixedListCombo(FixedList::BunkakenBunka, this);
    // Both bindings must come before the fieldLabel calls below, which find their captions through
    // them.
    bindField(m_name, FieldId::RegionName);
    bindField(m_sphere, FieldId::RegionCultureSphere);
    m_number = numberBox(QStringLiteral("txtBunkakenNo"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(list().widget(), 0, 0, 5, 1);
    grid->addWidget(label(QStringLiteral("lblBunkakenNo"), QStringLiteral("地域No"), this), 0, 1);
    grid->addWidget(m_number, 0, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lblBunkakenName"), m_name, this), 1, 1);
    grid->addWidget(m_name, 1, 2);
    grid->addWidget(m_rename, 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("lblBunkakenBunka"), m_sphere, this), 2, 1);
    grid->addWidget(m_sphere, 2, 2, 1, 2);
    grid->addWidget(writeBox(), 3, 1, 1, 3);
    // Row 4 holds nothing but the list's last spanned row, so it takes the spare height and the
    // fields stay together at the top.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);

    connectRename(m_name, m_rename);
}

void RegionPage::fillPageValueLists()
{
    FillFixedList(m_sphere, FixedList::BunkakenBunka);
}

int RegionPage::recordCount() const
{
    return Layout::kRegionCount;
}

QString RegionPage::recordName(int record) const
{
    // The index is not checked here: a model must be loaded and record must lie in 0 to
    // recordCount() - 1.
    return model()->regions[record].name;
}

void RegionPage::setRecordName(int record, const QString &name)
{
    model()->regions[record].name = name;
}

int RegionPage::nameLimit() const
{
    return NameLimit::kRegion;
}

void RegionPage::showRecord(int record)
{
    const RegionRecord &region = model()->regions[record];
    SelectCode(m_sphere, region.cultureSphere);
    m_number->setText(QString::number(region.regionNo));
    m_name->setText(region.name);
}

void RegionPage::commitRecord(int record)
{
    // With no code selected the region keeps the sphere it had. A selected code is stored in one
    // byte, so it has to fit 0 to 255.
    if (const std::optional<int> code = SelectedCode(m_sphere)) {
        model()->regions[record].cultureSphere = static_cast<quint8>(*code);
    }
}

void RegionPage::clearControls()
{
    // A stored sphere is an unsigned byte, so -1 can't be the code of a region.
    SelectCode(m_sphere, -1);
    m_number->clear();
    m_name->clear();
}

} // namespace vz4
