#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vz4 {

// The plain controls of the pages, each with its control name as objectName.
namespace FormControls {

QLabel *label(const QString &name, const QString &text, QWidget *parent);
// A text box; a read-only one shows a number, right-aligned.
QLineEdit *textBox(const QString &name, QWidget *parent);
// A record's name box: control characters typed or pasted are left out.
QLineEdit *nameBox(const QString &name, QWidget *parent);
QLineEdit *numberBox(const QString &name, QWidget *parent);
// A number the user cannot change: a number box, disabled, on the button-face colour.
QLineEdit *shownNumberBox(const QString &name, QWidget *parent);
// A text the user cannot change: a text box, disabled, on the button-face colour.
QLineEdit *displayBox(const QString &name, QWidget *parent);
QPushButton *button(const QString &name, const QString &caption, QWidget *parent);
QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent);
// The widest text a name of characters characters can be (full-width
// characters), behind prefix ("000:" for numbered labels).
QString widestName(int characters, const QString &prefix = QString());
// Widens box to hold a name of characters full-width characters whole.
void roomForName(QLineEdit *box, int characters);
// The label beside a field or a combo box: "uctMoney" -> "lblMoney",
// "cmbGiri" -> "lblGiri".
QString labelFor(const QString &controlName);
// "name(index)", the objectName of element index of a control array.
QString element(const QString &name, int index);

} // namespace FormControls

} // namespace vz4
