#pragma once

#include "pages/ListPage.h"

#include <QColor>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vz4 {

class RecordNameLabel;
class uctUDText;

// The frame "都市情報": the 80 cities, listed by name in Japanese order, with
// their owner, amounts, culture, member generals and recruitable troop types.
class CityPage : public ListPage
{
    Q_OBJECT
public:
    static constexpr int kCultureLevels = 10;
    static constexpr int kMemberSlots = 75;
    static constexpr int kTroopBytes = 3;
    static constexpr int kTroopBits = 8;

    CityPage(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void buildControls() override;
    void fillPageValueLists() override;
    // The troop-type boxes take the names of the loaded file's troop types.
    void applyCaptions(const PageContext &context) override;
    void showFileValid(bool valid) override;
    int recordCount() const override;
    QString recordName(int record) const override;
    void setRecordName(int record, const QString &name) override;
    int nameLimit() const override;
    bool allowsEmptyName() const override { return false; }
    bool isListed(int record) const override;
    Order order() const override { return Order::Japanese; }
    void showRecord(int record) override;
    void commitRecord(int record) override;
    void rebuildOwnLists(const PageContext &context) override;
    void clearControls() override;

private:
    QWidget *buildCityTab();
    QGroupBox *buildCultureFrame(QWidget *parent);
    // The member tab makes its fields when it is first opened.
    QWidget *buildMemberTab();
    void makeMemberTab();
    static uctUDText *memberField(QWidget *parent, int slot);
    // The name of the general beside a member slot.
    RecordNameLabel *memberName(uctUDText *field, QWidget *parent);
    void showMembers();
    QWidget *buildTroopTab();
    // The scale that goes with the defence field's value.
    void followDefence();
    void setMaxAmounts();
    void setMaxCulture();

    QTabWidget *m_tabs = nullptr;
    QWidget *m_memberTab = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    QComboBox *m_owner = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_scale = nullptr;
    uctUDText *m_defence = nullptr;
    QColor m_validityColour; // of the list and the fields, as showFileValid() last gave it
    std::array<uctUDText *, 3> m_amounts{};
    QLineEdit *m_posX = nullptr;
    QLineEdit *m_posY = nullptr;
    QComboBox *m_sphere = nullptr;
    QPushButton *m_maxAmounts = nullptr;
    std::array<uctUDText *, kCultureLevels> m_culture{};
    QPushButton *m_maxCulture = nullptr;
    std::array<uctUDText *, kMemberSlots> m_members{};
    std::array<RecordNameLabel *, kMemberSlots> m_memberNames{};
    // Box k of chkHeika1, chkHeika2, chkHeika3: bit k of recruitable byte 0, 1, 2.
    std::array<std::array<QCheckBox *, kTroopBits>, kTroopBytes> m_troops{};
};

} // namespace vz4
