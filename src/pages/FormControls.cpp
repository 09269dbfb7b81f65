/*
 * Makes the plain controls of the pages and derives control names and the width of name boxes. The
 * special boxes build on the simpler ones: nameBox() and numberBox() start from textBox(),
 * shownNumberBox() from displayBox(). No state is kept here, and a control made with a parent is
 * owned by it.
 */
#include "FormControls.h"

#include "pages/NameValidator.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace vz4 {

namespace FormControls {

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLineEdit *nameBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = textBox(name, parent);
    // A line edit does not own its validator, so the box is made its parent and the two go
    // together.
    box->setValidator(new NameValidator(box));
    return box;
}

QLineEdit *numberBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = textBox(name, parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLineEdit *displayBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = textBox(name, parent);
    box->setReadOnly(true);
    box->setEnabled(false);
    QPalette palette = box->palette();
    // Only the Disabled group changes, the one a disabled box is painted with.
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

QLineEdit *shownNumberBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = displayBox(name, parent);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QString widestName(int characters, const QString &prefix)
{
    return prefix + QString(characters, QChar(0x5B57)); // 字
}

void roomForName(QLineEdit *box, int characters)
{
    // The box's least width holds its font's widest character; the name takes
    // the room of its characters in that place.
    const QFontMetrics metrics = box->fontMetrics();
    const int text = metrics.horizontalAdvance(widestName(characters));
    const int least = box->minimumSizeHint().width();
    // With a least width of 30, a widest character of 20 and a text of 160, the box gets 30 - 20 +
    // 160 = 170. qMax() keeps the least width when the name needs less.
    box->setMinimumWidth(qMax(least, least - metrics.maxWidth() + text));
}

QString labelFor(const QString &controlName)
{
    // The first three characters are dropped unchecked, so a name must begin with a three-letter
    // prefix.
    return QStringLiteral("lbl") + controlName.mid(3);
}

QString element(const QString &name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

} // namespace FormControls

} // namespace vz4
