#include "PersonPage.h"

#include "FormControls.h"
#include "ListBoxEntries.h"
#include "NameField.h"

#include <QPushButton>

PersonPage::PersonPage(const QString &caption, const QString &objectName, WriteTarget target,
                       UserPrompts &prompts, QWidget *parent, const QString &listName,
                       const QString &indexBoxName, const QString &sortButtonName)
    : ListPage(caption, objectName, target, prompts, parent), m_listName(listName),
      m_indexBoxName(indexBoxName), m_sortButtonName(sortButtonName)
{}

void PersonPage::buildControls()
{
    makeList(std::make_unique<ListBoxEntries>(m_listName, this), m_indexBoxName);
    m_sort = FormControls::button(m_sortButtonName, QStringLiteral("ソート順"), this);
    // The label form switches only when the file is read again.
    connect(m_sort, &QPushButton::clicked, this,
            [this] { emit reloadRequested([this] { m_numbered = !m_numbered; }); });
}

bool PersonPage::isListed(int record) const
{
    // Every named record, and the placeholder of the first free slot.
    return !recordName(record).isEmpty();
}

QString PersonPage::entryLabel(int record) const
{
    const QString name = recordName(record);
    return m_numbered ? MakeListLabel(labelNumber(record), 3, name) : name;
}
