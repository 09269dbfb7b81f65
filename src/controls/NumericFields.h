#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;
class uctUDText;

// The range of one numeric field of the main window, and the number of fields when the name
// stands for an array of fields ("uctBunkado" is uctBunkado(0) to uctBunkado(9)).
struct NumericFieldRange
{
    double min;
    double max;
    int arraySize; // 0 for a single field
};

// The instance table entry of controlName (without an index), or none for an unknown name.
std::optional<NumericFieldRange> NumericFieldRangeFor(const QString &controlName);

// Creates the numeric field controlName from the instance table: its Min and Max, Increment 1,
// Interval1 200, Interval2 20, the system's window colours and the font "ＭＳ Ｐゴシック" where the
// system has it (else the default font). The objectName is controlName, or "controlName(index)"
// when index >= 0 (array fields need an index in 0..arraySize-1, single fields none).
// The range is taken as saved properties are read: without clamping, so a field with Min 1 shows
// 0 and holds 0 until its first value is set. An unknown name is a programming error (asserted;
// the field then keeps the default range 0 to 100).
uctUDText *CreateNumericField(const QString &controlName, QWidget *parent, int index = -1);

// A field's value as an integer: the nearest one, a half to the even neighbour (std::nearbyint
// under the default rounding mode). Values beyond the range of qint64 give its nearer bound, a
// value that is not a number gives 0.
qint64 RoundValue(double value);
