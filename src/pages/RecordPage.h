#pragma once

#include "userfile/WriteTargets.h"
#include "userfile/tables/FieldRules.h"

#include <QGroupBox>
#include <QHash>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace vz4 {

class EditWatch;
struct PageContext;
struct ScenarioModel;

// The frame of one table's page on the main window, with the table's write
// target box "書換対象" (ckWrite(k)). A page shows one record of the model at a
// time and owns no data: each load gives it the context it belongs to (the
// model it edits until the next load, the edition, the other tables' choice
// lists), and the window asks it to clear, to commit, to colour its fields for
// the file's validity, to name its selection and to select it again.
//
// The frame and its write box exist from the start; the controls inside are
// made when build() is first called (the window calls it when the page's tab
// is first opened), once for the whole run, and then show the context of the
// last load. An unbuilt page has nothing to commit: nobody can have edited it.
//
// Pending edits: what the user changed on the page since the last load (a
// field typed, stepped, picked or checked, a "Max" button, a rename, a name
// typed into the name box and not yet applied), which only a store can keep.
// A record the user changed holds them once it is committed; the record
// shown holds them while a control shows other than what it showed (set back,
// it holds none). A number shown at its field's bound only because the file
// holds it outside the range is not an edit. Every load ends them.
class RecordPage : public QGroupBox
{
    Q_OBJECT
public:
    RecordPage(const QString &caption, const QString &objectName, WriteTarget target,
               QWidget *parent = nullptr);

    WriteTarget target() const { return m_target; }
    QCheckBox *writeBox() const { return m_writeBox; }

    // Makes the page's controls now, when they do not exist yet.
    void build();

    // A load: the page forgets the record shown without committing anything
    // and shows context, its first entry selected when its list holds enough
    // entries. context stays valid until the next load() or clear().
    void load(const PageContext &context);
    // A load that failed: the page's lists show nothing of an earlier file
    // and it has no model to edit until the next load.
    void clear();
    // Whether a valid file is loaded: the colours of the page's fields.
    void setFileValid(bool valid);

    // Store: copies the controls into the model for the record shown (nothing
    // when none is shown).
    void commitShown();
    // The text of the selected entry of the page's list (empty when none),
    // and selecting the entry of that text again after the store's reload.
    QString selectedText() const;
    void reselect(const QString &text);

    // The field of the user file control shows: the numeric fields by their
    // names, the page's other controls as the page bound them; none for a
    // control that chooses, filters or numbers the records.
    std::optional<FieldId> boundField(const QObject *control) const;

    // Whether the page holds edits of the user that no store has written yet.
    bool hasPendingEdits() const;

    // What a store would take from the page, without taking it: the record
    // shown committed into copy, a copy of the model the page edits (nothing
    // on an unbuilt page, or when no record is shown).
    void commitShownInto(ScenarioModel &copy);
    // Puts the record shown back to its values in asLoaded (the model as the
    // last load read it) and shows it so; false when no record is shown.
    bool revertShown(const ScenarioModel &asLoaded);
    // Shows record, as choosing its entry in the page's list does (the record
    // shown before is committed first); false when the list has no entry
    // for it that can be chosen.
    bool showRecordOf(int record);

signals:
    // The page asks for the whole file to be read again (the sort-order
    // buttons); prepare runs just before that load, and only when it runs.
    void reloadRequested(const std::function<void()> &prepare);
    // hasPendingEdits() has turned.
    void pendingChanged();
    // The user changed a control or the model (a rename): what a store would
    // write may be other than before.
    void edited();
    // The user asks for the record shown to be put back as loaded (the
    // list's context menu).
    void revertRequested();

protected:
    // The page's own steps behind the calls above, made on built pages only.
    // Makes the controls and the layout of the frame (the write box among them).
    virtual void buildControls() = 0;
    // The fixed value lists of the page's own combo boxes, once built.
    virtual void fillPageValueLists() {}
    // Shows the load of context (see load()).
    virtual void loadPage(const PageContext &context) = 0;
    virtual void clearPage() {}
    virtual void showFileValid(bool valid) { Q_UNUSED(valid); }
    virtual void commitShownRecord() = 0;
    virtual QString selectedEntryText() const { return {}; }
    virtual void selectEntry(const QString &text) { Q_UNUSED(text); }
    // The model commitShownRecord() copies into: the context's, or a copy of
    // it for commitShownInto().
    virtual void editModel(ScenarioModel &model) = 0;
    // The number of the record shown (-1: none); the pages of one record show
    // record 0 whenever a model is loaded.
    virtual int shownRecordNumber() const { return 0; }
    // Shows the record shown again from the model, its list entry included.
    virtual void showShownAgain(const PageContext &context) { loadPage(context); }
    // Selects the entry of record in the page's list.
    virtual bool selectRecordEntry(int record)
    {
        Q_UNUSED(record);
        return true;
    }

    // Binds a combo box, check box or name box of the page to the field it
    // shows; an element of an array of fields is bound to the array's field.
    void bindField(const QObject *control, FieldId field);
    // The label beside control: the caption of the field it shows.
    QLabel *fieldLabel(const QString &name, const QWidget *control, QWidget *parent) const;

    // The context of the last load that did not fail, none before it.
    const PageContext *context() const { return m_context; }
    // Whether the last load gave the page a model to edit.
    bool loaded() const { return m_context && !m_cleared; }

    // The Tab order, the labels and the watch of edits of the page's
    // controls, again after an inner tab has made its controls (and shown the
    // record in them).
    void adoptControls();
    // A control of the page that is not an edit of the record (its list, its
    // index box); the write box is none either.
    void ignoreForEdits(const QWidget *control);
    // The program fills the controls: what they show afterwards is the record
    // shown, not an edit of the user's.
    void fill(const std::function<void()> &fillControls);
    // The user changed the model itself (a rename).
    void noteModelEdited();

private:
    void updatePending();

    WriteTarget m_target;
    QCheckBox *m_writeBox = nullptr;
    bool m_built = false;

    const PageContext *m_context = nullptr; // of the last load that did not fail
    bool m_cleared = false;                 // the last load failed
    std::optional<bool> m_fileValid;
    EditWatch *m_watch = nullptr;
    QList<const QWidget *> m_notEdits;
    QHash<const QObject *, FieldId> m_fields; // bound by the page
    bool m_modelEdited = false; // a record committed with the user's changes, or a rename
    bool m_pending = false;     // what pendingChanged() last told
};

} // namespace vz4
