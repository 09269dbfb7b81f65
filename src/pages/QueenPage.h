#pragma once

#include "pages/PersonPage.h"
#include "userfile/tables/QueenTable.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vz4 {

class RecordNameLabel;
class uctUDText;

// The frame "后情報": the 200 queens, their origin, husband, father, culture
// tendency, marriage year and pregnancy.
class QueenPage : public PersonPage
{
    Q_OBJECT
public:
    QueenPage(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void buildControls() override;
    void fillPageValueLists() override;
    int recordCount() const override;
    QString recordName(int record) const override;
    void setRecordName(int record, const QString &name) override;
    int nameLimit() const override;
    int labelNumber(int record) const override;
    void showRecord(int record) override;
    void commitRecord(int record) override;
    void rebuildOwnLists(const PageContext &context) override;
    void clearControls() override;

private:
    QWidget *buildPregnancyFrame();
    PregnancyBoxes pregnancyBoxes() const;

    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    QLineEdit *m_number = nullptr;
    QComboBox *m_region = nullptr;
    QComboBox *m_trend = nullptr;
    uctUDText *m_face = nullptr;
    uctUDText *m_husband = nullptr;
    uctUDText *m_father = nullptr;
    RecordNameLabel *m_husbandName = nullptr;
    RecordNameLabel *m_fatherName = nullptr;
    uctUDText *m_marriage = nullptr;
    std::array<QCheckBox *, 2> m_child{};
    uctUDText *m_childByte = nullptr;
    // What the two boxes showed when the queen was shown: as long as they
    // still show it, the commit keeps her pregnancy byte as it is.
    PregnancyBoxes m_shownChild;
};

} // namespace vz4
