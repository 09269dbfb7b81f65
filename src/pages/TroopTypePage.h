/*
 * Declares a list page whose controls are null until buildControls() creates them, so the methods
 * that use them depend on that call.
 */
#pragma once

#include "pages/ListPage.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vz4 {

class uctUDText;

// The frame "兵科": the troop types (23 plain, 24 PK), their category and numbers.
class TroopTypePage : public ListPage
{
    Q_OBJECT
public:
    TroopTypePage(UserPrompts &prompts, QWidget *parent = nullptr);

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
    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    QComboBox *m_category = nullptr;
    // Field i shows the number that entry i of kNumbers in the .cpp describes; both must keep the
    // same order and size.
    std::array<uctUDText *, 4> m_numbers{};
};

} // namespace vz4
