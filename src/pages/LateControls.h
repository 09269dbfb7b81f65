#pragma once

class QWidget;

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

} // namespace LateControls
