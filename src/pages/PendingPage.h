#pragma once

#include "RecordPage.h"

// A table's frame that holds only its write target box so far; its controls
// come with the table's page.
class PendingPage : public RecordPage
{
    Q_OBJECT
public:
    PendingPage(const QString &caption, const QString &objectName, WriteTarget target,
                QWidget *parent = nullptr);

    void rebuild(ScenarioModel &model, Edition edition) override;
    void commitShown() override {}
};
