#pragma once

#include "Edition.h"
#include "WriteTargets.h"

#include <QGroupBox>

class QCheckBox;
struct ScenarioModel;

// The frame of one table's page on the main window, with the table's write
// target box "書換対象" (ckWrite(k)). A page shows one record of the model at a
// time and owns no data: it is handed the model at every load and edits it
// until the next one. The main window drives every page through this
// interface only, in the fixed orders of its load and store.
class RecordPage : public QGroupBox
{
    Q_OBJECT
public:
    RecordPage(const QString &caption, const QString &objectName, WriteTarget target,
               QWidget *parent = nullptr);

    WriteTarget target() const { return m_target; }
    QCheckBox *writeBox() const { return m_writeBox; }

    // Start: the fixed value lists of the page's own combo boxes.
    virtual void fillValueLists() {}

    // Load, in this order on every page:
    // Forgets the record shown (index box "-1") without committing anything.
    virtual void forgetShown() {}
    // Rebuilds the page's lists and every combo box it owns from model, which
    // the page then edits until the next rebuild.
    virtual void rebuild(ScenarioModel &model, Edition edition) = 0;
    // Selects the first entry of the page's list when it holds enough entries,
    // which shows that record.
    virtual void showFirstEntry() {}
    // Captions that come from the loaded file.
    virtual void applyCaptions() {}
    // A load that failed: the page shows nothing of an earlier file.
    virtual void clear() {}

    // Whether a valid file is loaded: the colours of the page's fields.
    virtual void setFileValid(bool valid) { Q_UNUSED(valid); }

    // Store: copies the controls into the model for the record shown (nothing
    // when none is shown).
    virtual void commitShown() = 0;
    // The text of the selected entry of the page's list (empty when none),
    // and selecting the entry of that text again after the store's reload.
    virtual QString selectedText() const { return {}; }
    virtual void reselect(const QString &text) { Q_UNUSED(text); }

signals:
    // The page asks for the whole file to be read again (the sort-order buttons).
    void reloadRequested();

private:
    WriteTarget m_target;
    QCheckBox *m_writeBox = nullptr;
};
