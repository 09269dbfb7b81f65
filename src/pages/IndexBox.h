#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vz4 {

// The hidden text box of a record page that shows the number of the record
// shown, "-1" while none is shown; the page keeps the number itself.
namespace IndexBox {

QLineEdit *create(const QString &objectName, QWidget *parent);
void set(QLineEdit *box, int index);

} // namespace IndexBox

} // namespace vz4
