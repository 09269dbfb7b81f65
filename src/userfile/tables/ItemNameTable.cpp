/*
 * Fills the culture-item names by decoding one fixed-width name field per record; nothing here
 * writes them back to the file.
 */
#include "ItemNameTable.h"

#include "userfile/tables/RecordName.h"

namespace vz4 {

void ReadItemNames(const FieldReader &file, const EditionProfile &profile, ItemNameTable &items)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kItemNameCount; ++i) {
        items[i] = DecodeReadName(
            reader, reader.bytes(profile.recordPos(TableId::ItemNames, i), NameWidth::kItem));
    }
}

} // namespace vz4
