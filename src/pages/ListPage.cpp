/*
 * Runs the cycle by which a record page moves between its records. A selection in the list reaches
 * onSelection(), which has the controls committed to the old record, finds the new one by the
 * entry's name and shows it. m_shown says which record the controls belong to, and the hidden
 * index box repeats it as text. makeList() has to come before loadPage(), since the load fills and
 * selects through m_list. Renames write the model first and then the entry, whose label is read
 * back through entryLabel().
 */
#include "ListPage.h"

#include "pages/IndexBox.h"
#include "pages/JapaneseOrder.h"
#include "pages/ListBoxEntries.h"
#include "pages/PageContext.h"
#include "pages/UserPrompts.h"
#include "userfile/NameField.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace vz4 {

ListPage::ListPage(const QString &caption, const QString &objectName, WriteTarget target,
                   UserPrompts &prompts, QWidget *parent)
    : RecordPage(caption, objectName, target, parent), m_prompts(prompts)
{}

ListPage::~ListPage() = default;

void ListPage::makeList(std::unique_ptr<EntryList> list, const QString &indexBoxName)
{
    m_list = std::move(list);
    m_index = IndexBox::create(indexBoxName, this);
    // The list stands under no label: it is named after its frame.
    m_list->widget()->setAccessibleName(title());
    m_list->onSelectionChanged([this] { onSelection(); });
    // The list's context menu puts the record shown back as loaded.
    QWidget *listWidget = m_list->widget();
    listWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *revert = new QAction(QStringLiteral("この記録を元に戻す"), listWidget);
    revert->setObjectName(QStringLiteral("revertShown"));
    listWidget->addAction(revert);
    connect(revert, &QAction::triggered, this, &RecordPage::revertRequested);
    // Choosing a record is no edit of one.
    ignoreForEdits(m_list->widget());
    ignoreForEdits(m_index);
}

// m_index is null until makeList() has run. A number past the end of the present table counts as
// no record: with 10 records, an m_shown of 12 gives -1.
int ListPage::shownRecord() const
{
    if (!m_index) {
        return -1;
    }
    return m_model && m_shown < recordCount() ? m_shown : -1;
}

void ListPage::setShown(int record)
{
    m_shown = record;
    IndexBox::set(m_index, record);
}

Edition ListPage::edition() const
{
    return context() ? context()->edition : Edition::Plain;
}

void ListPage::showShownAgain(const PageContext &context)
{
    Q_UNUSED(context);
    const int k = shownRecord();
    if (k < 0) {
        return;
    }
    showRecord(k);
    // A name given back: its entry shows it again.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->record(row) == k) {
            if (m_list->text(row) != entryLabel(k)) {
                showRenamedEntry(k, recordName(k));
            }
            break;
        }
    }
}

bool ListPage::selectRecordEntry(int record)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->record(row) == record && m_list->isShown(row)) {
            m_list->setCurrentRow(row);
            // The handler finds the record by name, so the entry of record 8 may show record 3 if
            // both have the same name; the answer is then false.
            return shownRecord() == record;
        }
    }
    return false;
}

void ListPage::loadPage(const PageContext &context)
{
    // The record shown is forgotten. The index box is given the number the
    // load ends with once: a new text is laid out even in a hidden box, and
    // a reload mostly shows the record it showed before.
    m_shown = -1;
    // m_shown is already -1 here, so the selection made below cannot commit controls still holding
    // the old record to the new model. The page's own lists are filled before that selection,
    // because it shows a record in them.
    m_model = context.model;
    rebuildList();
    rebuildOwnLists(context);
    selectFirstEntry();
    if (m_shown < 0) {
        setShown(-1);
    }
    applyCaptions(context);
}

void ListPage::editModel(ScenarioModel &model)
{
    m_model = &model;
}

void ListPage::rebuildList()
{
    QList<ListEntry> entries;
    const int n = recordCount();
    entries.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (isListed(i)) {
            entries.append({entryLabel(i), i});
        }
    }
    if (order() == Order::Japanese) {
        JapaneseOrder::sort(entries);
    }
    m_list->setEntries(entries);
}

QLineEdit *ListPage::makeFilter(const QString &name, ListBoxEntries &entries)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setPlaceholderText(QStringLiteral("絞り込み"));
    box->setAccessibleName(title() + QStringLiteral(" 絞り込み"));
    box->setClearButtonEnabled(true);
    connect(box, &QLineEdit::textChanged, this,
            [&entries](const QString &typed) { entries.setFilter(typed); });
    return box;
}

void ListPage::selectFirstEntry()
{
    if (m_list->count() < firstEntryThreshold()) {
        return;
    }
    // The first entry the filter shows; the first of all when it shows none.
    int row = 0;
    while (row < m_list->count() && !m_list->isShown(row)) {
        ++row;
    }
    // With three entries of which the first two are hidden, row stops at 2; with all hidden it
    // reaches 3 and 0 is taken.
    m_list->setCurrentRow(row < m_list->count() ? row : 0);
}

void ListPage::clearPage()
{
    setShown(-1);
    m_list->setEntries({});
    m_model = nullptr;
    clearControls();
}

void ListPage::commitShownRecord()
{
    const int k = shownRecord();
    if (k >= 0) {
        commitRecord(k);
    }
}

QString ListPage::selectedEntryText() const
{
    const int row = m_list->currentRow();
    return row >= 0 ? m_list->text(row) : QString();
}

void ListPage::selectEntry(const QString &text)
{
    const int row = m_list->findText(text);
    if (row >= 0) {
        m_list->setCurrentRow(row);
    }
}

QString ListPage::entryName(int row) const
{
    const QString text = m_list->text(row);
    if (!numberedLabels()) {
        return text;
    }
    // "007:ABC" splits at 3 and gives "ABC". Only the first colon counts, so a name with a colon
    // of its own stays whole.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.mid(colon + 1);
}

std::optional<int> ListPage::recordForEntry(int row) const
{
    const QString name = entryName(row);
    const int n = recordCount();
    for (int i = 0; i < n; ++i) {
        if (recordName(i) == name) {
            return i;
        }
    }
    return std::nullopt;
}

void ListPage::onSelection()
{
    if (!m_model) {
        return;
    }
    // The commit goes first, while m_shown still names the record the controls hold; after
    // setShown() they would be written into the newly selected one.
    commitShown();
    const int row = m_list->currentRow();
    if (row < 0) {
        return;
    }
    const std::optional<int> record = recordForEntry(row);
    if (!record || *record < 0 || *record >= recordCount()) {
        return;
    }
    fill([&] {
        setShown(*record);
        showRecord(*record);
    });
}

void ListPage::renameShown(const QString &typed)
{
    const int k = shownRecord();
    if (k < 0) {
        return;
    }
    const QString candidate = CutName(typed, nameLimit());
    if (candidate.isEmpty() && !allowsEmptyName()) {
        m_prompts.showMessage(QStringLiteral("名前を空にすることはできません。"));
        return;
    }
    // Rows hidden by the filter are compared too, and so is the record's own entry, so a name left
    // unchanged is refused as well. Names kept apart here let recordForEntry() find the right
    // record.
    for (int row = 0; row < m_list->count(); ++row) {
        if (entryName(row) == candidate) {
            m_prompts.showMessage(QStringLiteral("その名前は既に使われています。"));
            return;
        }
    }
    // The model takes the name before the list does, because the entry's label is made from it and
    // a selection fired by the list looks the record up by it.
    setRecordName(k, candidate);
    showRenamedEntry(k, candidate);
    noteModelEdited();
}

void ListPage::connectRename(QLineEdit *nameBox, QPushButton *button)
{
    const auto rename = [this, nameBox] { renameShown(nameBox->text()); };
    connect(button, &QPushButton::clicked, this, rename);
    connect(nameBox, &QLineEdit::returnPressed, this, rename);
}

void ListPage::showRenamedEntry(int record, const QString &name)
{
    Q_UNUSED(name);
    int row = m_list->currentRow();
    if (row < 0 || m_list->record(row) != record) {
        // Nothing selected (typed text in a combo box): the entry of the record shown.
        row = -1;
        for (int r = 0; r < m_list->count(); ++r) {
            if (m_list->record(r) == record) {
                row = r;
                break;
            }
        }
    }
    if (row < 0) {
        return;
    }
    const QString label = entryLabel(record);
    if (renamedEntry() == RenamedEntry::InPlace) {
        m_list->setText(row, label);
        return;
    }
    m_list->remove(row);
    // The old entry is gone, so the rest is in order for the binary search: C renamed to E in A,
    // C, D leaves A, D and gives row 2.
    const int at = JapaneseOrder::sortedRow(*m_list, label);
    m_list->insert(at, {label, record});
    // In a list box remove() and insert() are silent, so this is the change that runs
    // onSelection(), which shows the record again.
    m_list->setCurrentRow(at);
}

} // namespace vz4
