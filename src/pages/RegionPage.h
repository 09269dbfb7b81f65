/*
 * Declares the region page as a set of overrides that the shared page code calls to build, fill,
 * show and commit, with the region data itself left in the model.
 */
#pragma once

#include "pages/ListPage.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vz4 {

// The frame "文化圏": the 56 regions, their culture spheres and names.
class RegionPage : public ListPage
{
    Q_OBJECT
public:
    RegionPage(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void buildControls() override;
    void fillPageValueLists() override;
    int recordCount() const override;
    QString recordName(int record) const override;
    void setRecordName(int record, const QString &name) override;
    int nameLimit() const override;
    void showRecord(int record) override;
    void commitRecord(int record) override;
    void clearControls() override;

private:
    // These stay null until buildControls runs, so the methods that use them depend on the page
    // having been built.
    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    QComboBox *m_sphere = nullptr;
    QLineEdit *m_number = nullptr;
};

} // namespace vz4
