/*
 * Stores the field number in a dynamic property on the control itself.
 */
#include "FieldBinding.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr const char *kProperty = "vzField";

} // namespace

void BindField(QObject *control, FieldId field)
{
    control->setProperty(kProperty, int(field));
}

std::optional<FieldId> BoundField(const QObject *control)
{
    const QVariant bound = control->property(kProperty);
    // An unset property reads as invalid, which tells an unbound control from field number 0.
    if (!bound.isValid()) {
        return std::nullopt;
    }
    return FieldId(bound.toInt());
}
