#include "RecordPage.h"

#include "EditWatch.h"
#include "FormOrder.h"
#include "LateControls.h"
#include "OutOfRangeTip.h"
#include "RecordCopy.h"
#include "ScenarioModel.h"

#include <QCheckBox>

#include <utility>

RecordPage::RecordPage(const QString &caption, const QString &objectName, WriteTarget target,
                       QWidget *parent)
    : QGroupBox(caption, parent), m_target(target)
{
    setObjectName(objectName);
    m_writeBox = new QCheckBox(QStringLiteral("書換対象"), this);
    m_writeBox->setObjectName(QStringLiteral("ckWrite(%1)").arg(static_cast<int>(target)));
    m_notEdits << m_writeBox;
    m_watch = new EditWatch(this);
    connect(m_watch, &EditWatch::changedTurned, this, &RecordPage::updatePending);
    connect(m_watch, &EditWatch::edited, this, &RecordPage::edited);
}

void RecordPage::build()
{
    if (m_built) {
        return;
    }
    // The replay fills the controls: nothing of it is an edit.
    m_watch->setQuiet(true);
    buildControls();
    adoptControls();
    m_built = true;

    const Asked asked = std::exchange(m_asked, Asked{});
    if (asked.valueLists) {
        fillPageValueLists();
    }
    if (asked.model) {
        rebuildPage(*asked.modelAsLoaded, asked.edition);
        if (asked.firstEntry) {
            selectFirstEntry();
        }
        if (asked.captions) {
            applyPageCaptions();
        }
        if (asked.cleared) {
            // Measured with the earlier file's entries, as a page made at the
            // start was when the window was first shown, before the failed
            // load emptied it.
            sizeHint();
            forgetShownRecord();
            clearPage();
        } else {
            editModel(*asked.model);
        }
    } else if (asked.cleared) {
        forgetShownRecord();
        clearPage();
    }
    if (asked.fileValid) {
        showFileValid(*asked.fileValid);
    }
    m_watch->setQuiet(false);
    m_watch->markShown();
}

void RecordPage::adoptControls()
{
    // The controls take the place of the frame's write box in the window's Tab
    // order: the box was made with the frame, where the page stands.
    FormOrder::apply(this, m_writeBox);
    m_watch->watch(this, m_notEdits);
}

void RecordPage::ignoreForEdits(const QWidget *control)
{
    m_notEdits << control;
}

void RecordPage::fill(const std::function<void()> &fillControls)
{
    m_watch->setQuiet(true);
    fillControls();
    m_watch->setQuiet(false);
    if (!m_watch->isQuiet()) {
        m_watch->markShown();
    }
}

void RecordPage::noteModelEdited()
{
    m_modelEdited = true;
    updatePending();
    emit edited();
}

bool RecordPage::hasPendingEdits() const
{
    return m_built && (m_modelEdited || m_watch->changed());
}

void RecordPage::updatePending()
{
    const bool pending = hasPendingEdits();
    if (pending != m_pending) {
        m_pending = pending;
        emit pendingChanged();
    }
}

void RecordPage::setVisible(bool visible)
{
    // Made when its tab is first opened.
    LateControls::setVisible<QGroupBox>(this, visible, m_built, [this] { build(); });
}

void RecordPage::showEvent(QShowEvent *event)
{
    LateControls::shown(this, m_built, [this] { build(); });
    QGroupBox::showEvent(event);
}

void RecordPage::fillValueLists()
{
    if (m_built) {
        fillPageValueLists();
    } else {
        m_asked.valueLists = true;
    }
}

namespace {

// The copy of the model the unbuilt pages of one load share: the load rebuilds
// every page from one model after forgetShown() on every page.
struct LoadedCopy
{
    const ScenarioModel *source = nullptr;
    std::weak_ptr<ScenarioModel> copy;
};

LoadedCopy &loadedCopy()
{
    static LoadedCopy shared;
    return shared;
}

std::shared_ptr<ScenarioModel> copyOf(const ScenarioModel &model)
{
    LoadedCopy &shared = loadedCopy();
    std::shared_ptr<ScenarioModel> copy = shared.copy.lock();
    if (!copy || shared.source != &model) {
        copy = std::make_shared<ScenarioModel>(model);
        shared = LoadedCopy{&model, copy};
    }
    return copy;
}

} // namespace

void RecordPage::forgetShown()
{
    // A new load begins: its model is copied anew.
    loadedCopy() = LoadedCopy{};
    // An unbuilt page shows no record.
    if (m_built) {
        OutOfRangeTip::forget(this);
        fill([this] { forgetShownRecord(); });
    }
}

void RecordPage::rebuild(ScenarioModel &model, Edition edition)
{
    m_model = &model;
    m_edition = edition;
    if (m_built) {
        // The model of a new load: nothing of the last one is pending.
        m_modelEdited = false;
        fill([&] { rebuildPage(model, edition); });
        updatePending();
        return;
    }
    m_asked.model = &model;
    m_asked.modelAsLoaded = copyOf(model);
    m_asked.edition = edition;
    m_asked.firstEntry = false;
    m_asked.captions = false;
    m_asked.cleared = false;
}

void RecordPage::showFirstEntry()
{
    if (m_built) {
        fill([this] { selectFirstEntry(); });
    } else {
        m_asked.firstEntry = true;
    }
}

void RecordPage::applyCaptions()
{
    if (m_built) {
        fill([this] { applyPageCaptions(); });
    } else {
        m_asked.captions = true;
    }
}

void RecordPage::clear()
{
    m_model = nullptr;
    if (m_built) {
        m_modelEdited = false;
        OutOfRangeTip::forget(this);
        fill([this] { clearPage(); });
        updatePending();
    } else {
        m_asked.cleared = true;
    }
}

void RecordPage::setFileValid(bool valid)
{
    if (m_built) {
        showFileValid(valid);
    } else {
        m_asked.fileValid = valid;
    }
}

void RecordPage::commitShown()
{
    if (!m_built) {
        return;
    }
    // The record takes the user's changes: they stay pending in the model
    // whatever the controls show next.
    if (m_watch->changed()) {
        m_modelEdited = true;
    }
    commitShownRecord();
}

QString RecordPage::selectedText() const
{
    return m_built ? selectedEntryText() : QString();
}

void RecordPage::reselect(const QString &text)
{
    // An unbuilt page shows its first entry once built, as the reload asked.
    if (m_built) {
        fill([&] { selectEntry(text); });
    }
}

void RecordPage::commitShownInto(ScenarioModel &copy)
{
    if (!m_built || !m_model) {
        return;
    }
    editModel(copy);
    commitShownRecord();
    editModel(*m_model);
}

bool RecordPage::revertShown(const ScenarioModel &asLoaded)
{
    if (!m_built || !m_model) {
        return false;
    }
    const int record = shownRecordNumber();
    if (record < 0) {
        return false;
    }
    CopyRecord(m_target, record, asLoaded, *m_model);
    OutOfRangeTip::forget(this);
    fill([&] { showShownAgain(*m_model, m_edition); });
    updatePending();
    emit edited();
    return true;
}

bool RecordPage::showRecordOf(int record)
{
    build();
    return m_model && selectRecordEntry(record);
}
