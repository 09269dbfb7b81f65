#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/TableLayout.h"

#include <QString>

#include <array>

namespace vz4 {

// The 80 culture-item names (22-byte name fields, 26 bytes apart). Read only.
using ItemNameTable = std::array<QString, Layout::kItemNameCount>;

void ReadItemNames(const FieldReader &reader, const EditionProfile &profile, ItemNameTable &items);

} // namespace vz4
