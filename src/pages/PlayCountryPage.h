#pragma once

#include "pages/RecordPage.h"

#include <array>

class QComboBox;

namespace vz4 {

// The frame "プレイ国": the eight play-country slots.
class PlayCountryPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int kSlots = 8;

    explicit PlayCountryPage(QWidget *parent = nullptr);

protected:
    void buildControls() override;
    // Each slot's list: "080:なし", then every named country; each slot shows
    // the entry of its code in the loaded file.
    void loadPage(const PageContext &context) override;
    void clearPage() override;
    // Copies each slot's selected country into the model; a slot without a
    // selected entry keeps the model's code.
    void commitShownRecord() override;
    void editModel(ScenarioModel &model) override { m_model = &model; }

private:
    std::array<QComboBox *, kSlots> m_slots{};
    ScenarioModel *m_model = nullptr;
};

} // namespace vz4
