#include "RecordPage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "pages/EditWatch.h"
#include "pages/FormControls.h"
#include "pages/FormOrder.h"
#include "pages/OutOfRangeTip.h"
#include "pages/PageContext.h"
#include "userfile/RecordCopy.h"
#include "userfile/ScenarioModel.h"
#include "userfile/exchange/FieldCaptions.h"

#include <QCheckBox>
#include <QLabel>

namespace vz4 {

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
    // The program fills the new controls: nothing of it is an edit.
    m_watch->setQuiet(true);
    // Controls made on a shown page would each be shown on their own; made on
    // a hidden one, they are shown with it, at once.
    const bool shown = isVisible();
    if (shown) {
        hide();
    }
    buildControls();
    adoptControls();
    m_built = true;
    fillPageValueLists();
    // After a failed load, the page shows what a page made at the start
    // kept of the last file: its controls as that load left them, its lists
    // empty.
    if (m_context) {
        loadPage(*m_context);
    }
    if (m_cleared) {
        clearPage();
    }
    if (m_fileValid) {
        showFileValid(*m_fileValid);
    }
    if (shown) {
        show();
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

void RecordPage::load(const PageContext &context)
{
    m_context = &context;
    m_cleared = false;
    if (m_built) {
        OutOfRangeTip::forget(this);
        fill([&] { loadPage(context); });
        // The model of a new load: nothing of the last one is pending.
        m_modelEdited = false;
        updatePending();
    }
}

void RecordPage::clear()
{
    m_cleared = true;
    if (m_built) {
        OutOfRangeTip::forget(this);
        fill([this] { clearPage(); });
        m_modelEdited = false;
        updatePending();
    }
}

void RecordPage::setFileValid(bool valid)
{
    m_fileValid = valid;
    if (m_built) {
        showFileValid(valid);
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
    if (!m_built || !loaded()) {
        return;
    }
    editModel(copy);
    commitShownRecord();
    editModel(*m_context->model);
}

bool RecordPage::revertShown(const ScenarioModel &asLoaded)
{
    if (!m_built || !loaded()) {
        return false;
    }
    const int record = shownRecordNumber();
    if (record < 0) {
        return false;
    }
    CopyRecord(m_target, record, asLoaded, *m_context->model);
    OutOfRangeTip::forget(this);
    fill([&] { showShownAgain(*m_context); });
    updatePending();
    emit edited();
    return true;
}

bool RecordPage::showRecordOf(int record)
{
    build();
    return loaded() && selectRecordEntry(record);
}

void RecordPage::bindField(const QObject *control, FieldId field)
{
    m_fields.insert(control, field);
}

std::optional<FieldId> RecordPage::boundField(const QObject *control) const
{
    if (const auto found = m_fields.constFind(control); found != m_fields.cend()) {
        return *found;
    }
    if (qobject_cast<const uctUDText *>(control)) {
        return NumericFieldOf(control->objectName());
    }
    return std::nullopt;
}

QLabel *RecordPage::fieldLabel(const QString &name, const QWidget *control, QWidget *parent) const
{
    const std::optional<FieldId> field = boundField(control);
    Q_ASSERT_X(field.has_value(), "fieldLabel", "the control shows no field");
    return FormControls::label(name, field ? FieldCaption(*field) : QString(), parent);
}

} // namespace vz4
