#pragma once

#include <QtGlobal>

class uctUDText;

// A numeric field showing one whole-number field of a record. The field can
// only show a number inside its range, so a stored number outside it is shown
// at the nearer bound. Until the user changes the field, the commit gives the
// record its stored number back: a record that is only viewed keeps every byte.
namespace ShownNumber {

// Shows stored in field and remembers what the field then shows.
void show(uctUDText *field, qint64 stored);
// Whether the field shows another number than show() put there.
bool changed(const uctUDText *field);
// The number to commit: stored while the field still shows what show() put
// there, else the field's number rounded (a half to the even neighbour).
qint64 committed(const uctUDText *field, qint64 stored);

} // namespace ShownNumber
