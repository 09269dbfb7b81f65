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

qint64 committed(const uctUDText *field, qint64 stored)
{
    const QVariant shown = field->property(kShownProperty);
    if (shown.isValid() && shown.toDouble() == field->value()) {
        return stored;
    }
    return RoundValue(field->value());
}

} // namespace ShownNumber
