#include "PlayCountryPage.h"

#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"
#include "pages/FormControls.h"
#include "pages/PageContext.h"
#include "userfile/ScenarioModel.h"
#include "userfile/exchange/FieldCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace vz4 {

using namespace FormControls;

namespace {

// The slot code of "no country".
constexpr int kNoCountry = 80;

} // namespace

PlayCountryPage::PlayCountryPage(QWidget *parent)
    : RecordPage(QStringLiteral("プレイ国"), QStringLiteral("fraPlayCountry"),
                 WriteTarget::PlayCountries, parent)
{}

void PlayCountryPage::buildControls()
{
    // Slots 0 to 3 in the left column, 4 to 7 in the right, each from the top;
    // each column a grid of its own, so that Tab goes from 1国目 to 8国目.
    auto *layout = new QGridLayout(this);
    for (int half = 0; half < 2; ++half) {
        auto *column = new QGridLayout;
        column->setColumnStretch(1, 1);
        layout->addLayout(column, 0, half);
        for (int row = 0; row < kSlots / 2; ++row) {
            const int j = half * (kSlots / 2) + row;
            m_slots[size_t(j)] =
                CreateValueCombo(element(QStringLiteral("cmbPlayCountry"), j), this);
            bindField(m_slots[size_t(j)], FieldId::PlayCountry);
            column->addWidget(label(element(QStringLiteral("lblPlayCountry"), j),
                                    FieldCaption(FieldId::PlayCountry, j), this),
                              row, 0);
            column->addWidget(m_slots[size_t(j)], row, 1);
        }
    }
    layout->addWidget(writeBox(), 1, 0, 1, 2);
}

void PlayCountryPage::loadPage(const PageContext &context)
{
    m_model = context.model;
    QList<ValueEntry> entries = context.countries;
    entries.prepend({QStringLiteral("080:なし"), kNoCountry});
    for (int j = 0; j < kSlots; ++j) {
        QComboBox *slot = m_slots[size_t(j)];
        FillCombo(slot, entries);
        // A code that no entry carries (above 80, or an unnamed country) shows nothing.
        SelectCode(slot, m_model->playCountries[size_t(j)]);
    }
}

void PlayCountryPage::commitShownRecord()
{
    if (!m_model) {
        return;
    }
    for (int j = 0; j < kSlots; ++j) {
        if (const std::optional<int> code = SelectedCode(m_slots[size_t(j)])) {
            m_model->playCountries[size_t(j)] = static_cast<quint8>(*code);
        }
    }
}

void PlayCountryPage::clearPage()
{
    m_model = nullptr;
    for (QComboBox *slot : m_slots) {
        FillCombo(slot, {});
    }
}

} // namespace vz4
