/*
 * Puts the write box at the top of an otherwise empty frame, and leaves the model alone on a
 * rebuild.
 */
#include "PendingPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

PendingPage::PendingPage(const QString &caption, const QString &objectName, WriteTarget target,
                         QWidget *parent)
    : RecordPage(caption, objectName, target, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(writeBox());
    layout->addStretch(1);
}

void PendingPage::rebuild(ScenarioModel &model, Edition edition)
{
    Q_UNUSED(model);
    Q_UNUSED(edition);
}
