/*
 * Builds the list side of a page of people and decides which records it lists and under which
 * label. The label form is a flag that entryLabel() reads, and the sort button flips it through
 * the reload it requests.
 */
#include "PersonPage.h"

#include "pages/FormControls.h"
#include "pages/ListBoxEntries.h"
#include "userfile/NameField.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vz4 {

// The object names are only stored here, because the controls that bear them are made later, in
// buildControls().
PersonPage::PersonPage(const QString &caption, const QString &objectName, WriteTarget target,
                       UserPrompts &prompts, QWidget *parent, const QString &listName,
                       const QString &indexBoxName, const QString &sortButtonName,
                       const QString &filterName)
    : ListPage(caption, objectName, target, prompts, parent), m_listName(listName),
      m_indexBoxName(indexBoxName), m_sortButtonName(sortButtonName), m_filterName(filterName)
{}

void PersonPage::buildControls()
{
    auto entries = std::make_unique<ListBoxEntries>(m_listName, this);
    // Taken before the pointer is moved away, since the entries are still needed for the filter
    // and the width.
    ListBoxEntries &people = *entries;
    makeList(std::move(entries), m_indexBoxName);
    m_filter = makeFilter(m_filterName, people);
    // Either label form: "007:" and the longest name.
    people.holdWhole(FormControls::widestName(nameLimit(), QStringLiteral("000:")));
    m_sort = FormControls::button(m_sortButtonName, QStringLiteral("ソート順"), this);
    // The label form switches only when the file is read again.
    connect(m_sort, &QPushButton::clicked, this,
            [this] { emit reloadRequested([this] { m_numbered = !m_numbered; }); });
}

// Needs the controls that buildControls() makes, so it must run after it.
void PersonPage::addListColumn(QBoxLayout *column, QLabel *caption)
{
    caption->setBuddy(list().widget());
    column->addWidget(caption);
    column->addWidget(m_filter);
    column->addWidget(list().widget(), 1);
    column->addWidget(m_sort);
}

bool PersonPage::isListed(int record) const
{
    // Every named record, and the placeholder of the first free slot.
    return !recordName(record).isEmpty();
}

QString PersonPage::entryLabel(int record) const
{
    const QString name = recordName(record);
    // The number comes from the page, not from the record's index: number 7 gives "007:" and the
    // name.
    return m_numbered ? MakeListLabel(labelNumber(record), 3, name) : name;
}

} // namespace vz4
