#pragma once

#include "pages/RecordPage.h"

class QComboBox;

namespace vz4 {

class uctUDText;

// The frame "プレイ年月": the play year and season. It has no list and no
// index box: the controls hold the file's date from the load until a store.
class PlayDatePage : public RecordPage
{
    Q_OBJECT
public:
    explicit PlayDatePage(QWidget *parent = nullptr);

protected:
    void buildControls() override;
    void fillPageValueLists() override;
    // Shows the loaded file's year and season.
    void loadPage(const PageContext &context) override;
    void clearPage() override;
    // Copies the year and the season into the model; a season combo without
    // a selected entry keeps the model's code.
    void commitShownRecord() override;
    void editModel(ScenarioModel &model) override { m_model = &model; }

private:
    uctUDText *m_year = nullptr;
    QComboBox *m_season = nullptr;
    ScenarioModel *m_model = nullptr;
};

} // namespace vz4
