/*
 * Creates an invisible line edit, owned by its parent and starting at "-1", and writes later
 * indexes into it as decimal text.
 */
#include "IndexBox.h"

#include <QLineEdit>

namespace vz4 {

namespace IndexBox {

QLineEdit *create(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(QStringLiteral("-1"), parent);
    box->setObjectName(objectName);
    box->setVisible(false);
    return box;
}

void set(QLineEdit *box, int index)
{
    box->setText(QString::number(index));
}

} // namespace IndexBox

} // namespace vz4
