#pragma once

#include "tables/FieldRules.h"

#include <optional>

class QObject;

// Which field of the user file a page's control shows: the numeric fields
// are bound when they are made, the pages bind their combo boxes, check boxes
// and name boxes. A control is bound to one field; an element of an array of
// fields is bound to the array's field.
void BindField(QObject *control, FieldId field);
// The field control is bound to, or none.
std::optional<FieldId> BoundField(const QObject *control);
