#include "ItemNameTable.h"

#include "NameField.h"

void ReadItemNames(const FieldReader &file, const EditionProfile &profile, ItemNameTable &items)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kItemNameCount; ++i) {
        items[i] =
            DecodeName(reader.bytes(profile.recordPos(TableId::ItemNames, i), NameWidth::kItem));
    }
}
