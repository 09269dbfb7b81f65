#pragma once

#include "pages/PersonPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vz4 {

class RecordNameLabel;
class uctUDText;
struct GeneralRecord;

// The frame "武将情報": the 500 generals, listed by name or by number, and the
// first free slot as the placeholder record "＊＊未設定＊＊" from which a new
// general is made by naming it.
class GeneralPage : public PersonPage
{
    Q_OBJECT
public:
    static constexpr int kSkills = 12;
    static constexpr int kNumberFields = 12; // besides the birth year and the aptitudes
    static constexpr int kAptitudeFields = 4;
    static constexpr int kNamedNumbers = 3; // grandfather, father, grudge country

    GeneralPage(UserPrompts &prompts, QWidget *parent = nullptr);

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
    QWidget *buildFields();
    QWidget *buildAptitudes();
    QWidget *buildTraits();
    QWidget *buildSkills(const QString &objectName, const QString &caption, int first, int last);
    void showTraits(const GeneralRecord &general);
    void commitTraits(GeneralRecord &general) const;

    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    QComboBox *m_region = nullptr;
    QComboBox *m_location = nullptr;
    uctUDText *m_birthYear = nullptr;
    std::array<uctUDText *, kNumberFields> m_numbers{};
    std::array<uctUDText *, kAptitudeFields> m_aptitudes{};
    std::array<RecordNameLabel *, kNamedNumbers> m_names{};
    QComboBox *m_duty = nullptr;
    QComboBox *m_lifespan = nullptr;
    QComboBox *m_rank = nullptr;
    QComboBox *m_ambition = nullptr;
    QComboBox *m_morality = nullptr;
    QComboBox *m_tone = nullptr;
    QCheckBox *m_sonInLaw = nullptr;
    std::array<QCheckBox *, kSkills> m_skills{};
};

} // namespace vz4
