#pragma once

#include "pages/EntryList.h"
#include "pages/RecordPage.h"
#include "userfile/Edition.h"

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vz4 {

class ListBoxEntries;
class UserPrompts;

// A record page with a list of its records (regions, troop types, countries,
// cities, generals, standby generals, queens). It holds the list, the index
// box, the edit-commit cycle and the rename steps; the page supplies the
// hooks below and its controls.
//
// Edit-commit cycle: when the list's selection changes, the record in the
// index box is committed, then the selected entry's record is looked up,
// its number goes into the index box and the record is shown.
class ListPage : public RecordPage
{
    Q_OBJECT
public:
    // The page's list and its hidden index box are made by the page's
    // buildControls() through makeList().
    ListPage(const QString &caption, const QString &objectName, WriteTarget target,
             UserPrompts &prompts, QWidget *parent = nullptr);
    ~ListPage() override;

    // The number of the record shown, -1 when none is (and on an unbuilt page).
    int shownRecord() const;

protected:
    // Forgets the record shown, rebuilds the list and the page's own lists,
    // selects the first entry and applies the captions of the file.
    void loadPage(const PageContext &context) override;
    void clearPage() override;
    void commitShownRecord() override;
    QString selectedEntryText() const override;
    void selectEntry(const QString &text) override;
    void editModel(ScenarioModel &model) override;
    int shownRecordNumber() const override { return shownRecord(); }
    void showShownAgain(const PageContext &context) override;
    bool selectRecordEntry(int record) override;

    enum class Order { Records, Japanese };
    // How the list shows a renamed record's entry: its text changes in its
    // place, or it is removed and added again at its sorted place.
    enum class RenamedEntry { InPlace, Resorted };

    // Makes the list (a list box, or the page's editable combo box) and the index box.
    void makeList(std::unique_ptr<EntryList> list, const QString &indexBoxName);
    EntryList &list() const { return *m_list; }
    // The filter box of a list box (txtCityFilter, ...): while text is typed
    // into it, the list shows only the entries that contain it. The filter
    // lasts over loads and is not stored.
    QLineEdit *makeFilter(const QString &name, ListBoxEntries &entries);
    ScenarioModel *model() const { return m_model; }
    Edition edition() const;
    UserPrompts &prompts() const { return m_prompts; }

    // Hooks of the page.
    // Records of the table in the loaded edition.
    virtual int recordCount() const = 0;
    virtual QString recordName(int record) const = 0;
    virtual void setRecordName(int record, const QString &name) = 0;
    // The most characters a rename keeps.
    virtual int nameLimit() const = 0;
    // Whether the record has an entry in the list, and its entry's text.
    virtual bool isListed(int record) const
    {
        Q_UNUSED(record);
        return true;
    }
    virtual QString entryLabel(int record) const { return recordName(record); }
    // Numbered labels ("007:name") compare names by the part behind the colon.
    virtual bool numberedLabels() const { return false; }
    // Whether a rename may empty the name. A table whose store skips unnamed
    // records (cities, generals, queens) refuses it: the rename would be
    // dropped by the store without a word.
    virtual bool allowsEmptyName() const { return true; }
    virtual Order order() const { return Order::Records; }
    virtual RenamedEntry renamedEntry() const { return RenamedEntry::InPlace; }
    // The list holds at least this many entries when the load selects its first one.
    virtual int firstEntryThreshold() const { return 1; }
    // The record an entry stands for: the first record, in record order, whose
    // name equals the entry's name (see numberedLabels).
    virtual std::optional<int> recordForEntry(int row) const;
    // Fills the controls from record; copies the controls into record.
    virtual void showRecord(int record) = 0;
    virtual void commitRecord(int record) = 0;
    // Rebuilds the page's other lists and combo boxes from the load.
    virtual void rebuildOwnLists(const PageContext &context) { Q_UNUSED(context); }
    // Captions that come from the loaded file.
    virtual void applyCaptions(const PageContext &context) { Q_UNUSED(context); }
    // Empties the page's controls after a failed load.
    virtual void clearControls() {}
    // After a rename: makes the list show the new name (see renamedEntry).
    virtual void showRenamedEntry(int record, const QString &name);

    // The name part of an entry's text.
    QString entryName(int row) const;
    // The rename command: typed is cut to the page's limit and trimmed, refused
    // when an entry of the list already has that name, else given to the shown
    // record and its entry.
    void renameShown(const QString &typed);
    // The page's rename command: the button, and Enter in the name box,
    // rename the record shown to the name box's text.
    void connectRename(QLineEdit *nameBox, QPushButton *button);
    // Rebuilds the list alone, from the model.
    void rebuildList();

private:
    void onSelection();
    // Selects the first entry the filter shows, when the list holds enough entries.
    void selectFirstEntry();
    // The record shown (-1: none), mirrored in the index box.
    void setShown(int record);

    UserPrompts &m_prompts;
    std::unique_ptr<EntryList> m_list;
    QLineEdit *m_index = nullptr; // shows m_shown
    int m_shown = -1;
    ScenarioModel *m_model = nullptr;
};

} // namespace vz4
