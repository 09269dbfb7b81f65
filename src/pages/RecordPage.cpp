#include "RecordPage.h"

#include <QCheckBox>

RecordPage::RecordPage(const QString &caption, const QString &objectName, WriteTarget target,
                       QWidget *parent)
    : QGroupBox(caption, parent), m_target(target)
{
    setObjectName(objectName);
    m_writeBox = new QCheckBox(QStringLiteral("書換対象"), this);
    m_writeBox->setObjectName(QStringLiteral("ckWrite(%1)").arg(static_cast<int>(target)));
}
