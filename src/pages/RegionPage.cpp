#include "RegionPage.h"

#include "ComboSelection.h"
#include "IndexBox.h"
#include "NameField.h"
#include "UserPrompts.h"
#include "ValueLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

RegionPage::RegionPage(ScenarioModel &model, UserPrompts &prompts, QWidget *parent)
    : RecordPage(QStringLiteral("文化圏"), WriteTarget::Regions, parent), m_model(model),
      m_prompts(prompts)
{
    setObjectName(QStringLiteral("fraBunkaken"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstBunkaken"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtBunkakenName"));
    m_rename = new QPushButton(QStringLiteral("名前変更"), this);
    m_rename->setObjectName(QStringLiteral("cmdBunkakenChange"));
    m_sphere = CreateValueCombo(QStringLiteral("cmbBunkakenBunka"), this);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("txtBunkakenNo"));
    m_number->setReadOnly(true);
    m_number->setAlignment(Qt::AlignRight);
    m_index = IndexBox::create(QStringLiteral("txtBunkakenIndex"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0, 5, 1);
    grid->addWidget(makeLabel(QStringLiteral("lblBunkakenNo"), QStringLiteral("地域No"), this), 0,
                    1);
    grid->addWidget(m_number, 0, 2);
    grid->addWidget(makeLabel(QStringLiteral("lblBunkakenName"), QStringLiteral("地域名"), this), 1,
                    1);
    grid->addWidget(m_name, 1, 2);
    grid->addWidget(m_rename, 1, 3);
    grid->addWidget(makeLabel(QStringLiteral("lblBunkakenBunka"), QStringLiteral("文化圏"), this),
                    2, 1);
    grid->addWidget(m_sphere, 2, 2, 1, 2);
    grid->addWidget(writeBox(), 3, 1, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, &RegionPage::onRowChanged);
    connect(m_rename, &QPushButton::clicked, this, &RegionPage::RenameRegion);
}

void RegionPage::LoadRegions(QComboBox *manChiiki, QComboBox *chiiki)
{
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    QList<ValueEntry> labels;
    for (int i = 0; i < Layout::kRegionCount; ++i) {
        const RegionRecord &region = m_model.regions[i];
        m_list->addItem(region.name);
        labels.append({MakeListLabel(i, 2, region.name), i});
    }
    // The general and queen pages choose in these lists; the fill chooses nothing.
    FillCombo(manChiiki, labels);
    FillCombo(chiiki, labels);
}

void RegionPage::resetIndex()
{
    IndexBox::set(m_index, -1);
}

void RegionPage::selectFirstEntry()
{
    if (m_list->count() >= 1) {
        m_list->setCurrentRow(0);
    }
}

void RegionPage::onRowChanged(int row)
{
    if (row < 0) {
        return;
    }
    CommitRegionPage();
    const QString text = m_list->item(row)->text();
    for (int i = 0; i < Layout::kRegionCount; ++i) {
        if (m_model.regions[i].name == text) {
            ShowRegion(i);
            return;
        }
    }
}

std::optional<int> RegionPage::shownRegion() const
{
    const int k = IndexBox::value(m_index);
    if (k < 0 || k >= Layout::kRegionCount) {
        return std::nullopt;
    }
    return k;
}

void RegionPage::CommitRegionPage()
{
    const std::optional<int> k = shownRegion();
    if (!k) {
        return;
    }
    if (const std::optional<int> code = SelectedCode(m_sphere)) {
        m_model.regions[*k].cultureSphere = static_cast<quint8>(*code);
    }
}

void RegionPage::ShowRegion(int region)
{
    const RegionRecord &record = m_model.regions[region];
    IndexBox::set(m_index, region);
    SelectCode(m_sphere, record.cultureSphere);
    m_number->setText(QString::number(record.regionNo));
    m_name->setText(record.name);
}

void RegionPage::RenameRegion()
{
    const std::optional<int> k = shownRegion();
    if (!k) {
        return;
    }
    const QString candidate = CutName(m_name->text(), NameLimit::kRegion);
    if (!m_list->findItems(candidate, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        m_prompts.showMessage(QStringLiteral("その名前は既に使われています。"));
        return;
    }
    m_model.regions[*k].name = candidate;
    if (QListWidgetItem *item = m_list->currentItem()) {
        item->setText(candidate);
    }
}
