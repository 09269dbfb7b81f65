#include "IndexBox.h"

#include <QLineEdit>

namespace IndexBox {

QLineEdit *create(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(QStringLiteral("-1"), parent);
    box->setObjectName(objectName);
    box->setVisible(false);
    return box;
}

int value(const QLineEdit *box)
{
    bool ok = false;
    const int index = box->text().toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

void set(QLineEdit *box, int index)
{
    box->setText(QString::number(index));
}

} // namespace IndexBox
