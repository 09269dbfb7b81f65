#include "ItemNameTable.h"

#include "NameField.h"

void ReadItemNames(const FieldReader &reader, const EditionProfile &profile, ItemNameTable &items)
{
    for (int i = 0; i < Layout::kItemNameCount; ++i) {
        items[i] =
            DecodeName(reader.bytes(profile.recordPos(TableId::ItemNames, i), NameWidth::kItem));
    }
}
