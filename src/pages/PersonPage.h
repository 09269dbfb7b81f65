#pragma once

#include "pages/ListPage.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vz4 {

// The pages of people, generals and queens: a list in Japanese order that
// shows the named records and the placeholder of the first free slot, by name
// alone or as "007:name". The label form lasts for the whole run; "ソート順"
// switches it and asks for the file to be read again. A renamed entry moves to
// its sorted place, and a name cannot be emptied (an unnamed record is never
// stored).
class PersonPage : public ListPage
{
    Q_OBJECT
public:
    PersonPage(const QString &caption, const QString &objectName, WriteTarget target,
               UserPrompts &prompts, QWidget *parent, const QString &listName,
               const QString &indexBoxName, const QString &sortButtonName,
               const QString &filterName);

protected:
    // Makes the list, the index box, the filter box and the sort button; a
    // page's own buildControls() calls it first.
    void buildControls() override;
    QPushButton *sortButton() const { return m_sort; }
    QLineEdit *filterBox() const { return m_filter; }
    // The list's caption, above the filter box and the list, and the list's
    // label (not the filter's).
    void addListColumn(QBoxLayout *column, QLabel *caption);
    // The number the numbered label shows for record.
    virtual int labelNumber(int record) const = 0;

    bool allowsEmptyName() const override { return false; }
    bool isListed(int record) const override;
    QString entryLabel(int record) const override;
    bool numberedLabels() const override { return m_numbered; }
    Order order() const override { return Order::Japanese; }
    RenamedEntry renamedEntry() const override { return RenamedEntry::Resorted; }
    int firstEntryThreshold() const override { return 2; }

private:
    QString m_listName;
    QString m_indexBoxName;
    QString m_sortButtonName;
    QString m_filterName;
    bool m_numbered = false;
    QPushButton *m_sort = nullptr;
    QLineEdit *m_filter = nullptr;
};

} // namespace vz4
