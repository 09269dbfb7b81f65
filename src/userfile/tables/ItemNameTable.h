#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "TableLayout.h"

#include <QString>

#include <array>

// The 80 culture-item names (22-byte name fields, 26 bytes apart). Read only.
using ItemNameTable = std::array<QString, Layout::kItemNameCount>;

void ReadItemNames(const FieldReader &reader, const EditionProfile &profile, ItemNameTable &items);
