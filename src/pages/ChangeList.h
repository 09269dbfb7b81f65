#pragma once

#include "userfile/Edition.h"
#include "userfile/WriteTargets.h"
#include "userfile/exchange/UserFileDiff.h"

#include <QTreeWidget>

namespace vz4 {

struct ScenarioModel;

// lstChanges: the fields in which one version of the user file differs from
// another, grouped by the page of their table, one line per field with the
// record's number and name, the field's caption as the page shows it and the
// values before and after (a code with its caption). A group whose page is
// not checked for writing says so. Choosing a line asks for its record.
class ChangeList : public QTreeWidget
{
    Q_OBJECT
public:
    struct Group
    {
        WriteTarget target;
        QString title;       // the page's caption
        bool written = true; // the page is checked for writing
    };

    explicit ChangeList(QWidget *parent = nullptr);

    // Shows changes under the groups (in their order; a group without a
    // change is left out); model names the countries and cities that codes stand for.
    void showChanges(const QList<FieldChange> &changes, const QList<Group> &groups,
                     const ScenarioModel &model, Edition edition);
    // The number of lines of fields shown.
    int changeCount() const { return m_count; }

signals:
    void recordChosen(WriteTarget target, int record);

private:
    int m_count = 0;
};

} // namespace vz4
