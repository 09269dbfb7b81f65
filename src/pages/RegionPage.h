#pragma once

#include "RecordPage.h"
#include "ScenarioModel.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class UserPrompts;

// The frame "文化圏": the 56 regions, their culture spheres and names.
class RegionPage : public RecordPage
{
    Q_OBJECT
public:
    RegionPage(ScenarioModel &model, UserPrompts &prompts, QWidget *parent = nullptr);

    // Load section: lists every region in number order in lstBunkaken and
    // gives the origin-region choosers of the general and queen pages one
    // numbered entry per region.
    void LoadRegions(QComboBox *manChiiki, QComboBox *chiiki);
    void resetIndex();
    // Selects the first entry when the list has one; that shows region 0.
    void selectFirstEntry();

    void CommitRegionPage();
    void ShowRegion(int region);
    void RenameRegion();

    void commitForStore() override { CommitRegionPage(); }

private:
    void onRowChanged(int row);
    // The number of the region the page shows, from txtBunkakenIndex.
    std::optional<int> shownRegion() const;

    ScenarioModel &m_model;
    UserPrompts &m_prompts;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    QComboBox *m_sphere = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_index = nullptr;
};
