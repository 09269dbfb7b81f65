#pragma once

#include "pages/ListPage.h"

class QLineEdit;

namespace vz4 {

class RecordNameLabel;
class uctUDText;

// The frame "待機武将": the 100 standby entries, each naming a general of the
// general table with the year and the city in which that general appears. The
// page edits the year and the city; which general an entry names never changes.
class StandbyPage : public ListPage
{
    Q_OBJECT
public:
    StandbyPage(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void buildControls() override;
    int recordCount() const override;
    // The name of the general the entry names, as the general table holds it now.
    QString recordName(int record) const override;
    // Entries have no name of their own; there is no rename.
    void setRecordName(int record, const QString &name) override;
    int nameLimit() const override { return 0; }
    bool isListed(int record) const override;
    QString entryLabel(int record) const override;
    int firstEntryThreshold() const override { return 2; }
    // The first entry naming the general whose number the label begins with.
    std::optional<int> recordForEntry(int row) const override;
    void showRecord(int record) override;
    void commitRecord(int record) override;
    void clearControls() override;

private:
    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    uctUDText *m_year = nullptr;
    uctUDText *m_city = nullptr;
    RecordNameLabel *m_cityName = nullptr;
};

} // namespace vz4
