#include "RecordPage.h"

#include <QCheckBox>

RecordPage::RecordPage(const QString &caption, WriteTarget target, QWidget *parent)
    : QGroupBox(caption, parent), m_target(target)
{
    m_writeBox = new QCheckBox(QStringLiteral("書換対象"), this);
    m_writeBox->setObjectName(QStringLiteral("ckWrite(%1)").arg(static_cast<int>(target)));
}
