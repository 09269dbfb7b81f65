/*
 * Remembers what a field displayed in a dynamic property of the field itself, so that a commit can
 * tell an edited number from an untouched one.
 */
#include "ShownNumber.h"

#include "NumericFields.h"
#include "uctUDText.h"

#include <QVariant>

namespace ShownNumber {

namespace {

constexpr char kShownProperty[] = "vzShownValue";

} // namespace

void show(uctUDText *field, qint64 stored)
{
    field->setValue(double(stored));
    field->setProperty(kShownProperty, field->value());
}

bool changed(const uctUDText *field)
{
    const QVariant shown = field->property(kShownProperty);
    // A field that never went through show() has no such property and counts as changed.
    return !shown.isValid() || shown.toDouble() != field->value();
}

qint64 committed(const uctUDText *field, qint64 stored)
{
    return changed(field) ? RoundValue(field->value()) : stored;
}

} // namespace ShownNumber
