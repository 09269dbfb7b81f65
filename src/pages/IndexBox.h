#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The hidden text box of a record page that holds the number of the record
// shown, "-1" while none is shown.
namespace IndexBox {

QLineEdit *create(const QString &objectName, QWidget *parent);
// The record number held, or -1 when the box holds no number of 0 or more.
int value(const QLineEdit *box);
void set(QLineEdit *box, int index);

} // namespace IndexBox
