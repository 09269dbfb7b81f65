#pragma once

#include "RecordPage.h"

class QComboBox;

// The frame "武将情報": the generals.
class GeneralPage : public RecordPage
{
    Q_OBJECT
public:
    explicit GeneralPage(QWidget *parent = nullptr);

    void fillValueLists() override;
    // The origin-region list holds the loaded file's regions.
    void rebuild(ScenarioModel &model, Edition edition) override;
    void clear() override;
    void commitShown() override {}

private:
    QComboBox *m_region = nullptr;
};
