#pragma once

#include <QWidget>

namespace vz4 {

// Controls made after the widget that holds them is already on screen (a page
// or an inner tab built when first shown).
namespace LateControls {

// Shows the controls just made in holder (all but those hidden on purpose)
// and lays out holder and the widgets around it at once, so that the next
// paint shows every control in its place. Nothing to do while holder is not
// on screen: the controls are then shown and laid out with it.
void showMade(QWidget *holder);
// Lays out the widgets around holder, out to the window, for the size holder
// takes now (its controls just made), before the next paint.
void fitAround(QWidget *holder);

// The setVisible() of a widget whose controls are made when it is first shown,
// Base being the class it derives from: made just before the widget is first
// shown, the controls are shown and laid out with it, as those of a widget
// made at the start.
template <typename Base, typename Holder, typename Make>
void setVisible(Holder *holder, bool visible, bool made, Make make)
{
    QWidget *parent = holder->parentWidget();
    const bool first = visible && !made && (!parent || parent->isVisible());
    if (first) {
        make();
    }
    holder->Base::setVisible(visible);
    if (first) {
        fitAround(holder);
    }
}

// The showEvent() of such a widget, before its base class's: shown by another
// way than setVisible(), the controls are made while on screen.
template <typename Make> void shown(QWidget *holder, bool made, Make make)
{
    if (!made) {
        make();
        showMade(holder);
    }
}

} // namespace LateControls

} // namespace vz4
