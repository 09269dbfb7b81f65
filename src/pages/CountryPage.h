#pragma once

#include "pages/ListPage.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vz4 {

class ComboEntries;
class RecordNameLabel;
class uctUDText;

// The frame "国情報": the 80 countries, their kings, culture items and owned cities.
class CountryPage : public ListPage
{
    Q_OBJECT
public:
    static constexpr int kItems = 80;
    static constexpr int kCitySlots = 80;

    CountryPage(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void buildControls() override;
    // The item check boxes take the names of the loaded file's item-name table.
    void applyCaptions(const PageContext &context) override;
    int recordCount() const override;
    QString recordName(int record) const override;
    void setRecordName(int record, const QString &name) override;
    int nameLimit() const override;
    bool isListed(int record) const override;
    std::optional<int> recordForEntry(int row) const override;
    void showRecord(int record) override;
    void commitRecord(int record) override;
    void clearControls() override;
    void showRenamedEntry(int record, const QString &name) override;

private:
    QWidget *buildItemTab(int firstItem, const std::array<int, 4> &columns);
    QWidget *buildCityTab();
    // The names beside the king's number and under the owned cities' numbers.
    void refreshNames();

    ComboEntries *m_countries = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_rename = nullptr;
    uctUDText *m_king = nullptr;
    RecordNameLabel *m_kingName = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::array<QCheckBox *, kItems> m_items{};
    std::array<uctUDText *, kCitySlots> m_cities{};
    std::array<RecordNameLabel *, kCitySlots> m_cityNames{};
};

} // namespace vz4
