#include "TroopTypeTable.h"

#include "NameField.h"
#include "RecordName.h"

void ReadTroopTypes(const FieldReader &file, const EditionProfile &profile,
                    TroopTypeArray &troopTypes)
{
    const LocalFieldReader reader(file);
    const int count = Layout::troopTypeCount(profile.edition);
    const int f = TroopTypeLayout::fieldsOffset(profile.edition);
    for (int i = 0; i < count; ++i) {
        const qint64 p = profile.recordPos(TableId::TroopTypes, i);
        TroopTypeRecord &t = troopTypes[i];
        ReadRecordName(reader, p, NameWidth::kTroopType, t.name, t.loadedName);
        t.category = reader.u8(p + f);
        t.attack = reader.u8(p + f + 1);
        t.formationCost = reader.u8(p + f + 2);
        t.movement = reader.u8(p + f + 3);
        t.attackCount = reader.u8(p + f + 4);
    }
}

void StoreTroopTypes(FieldWriter &writer, const EditionProfile &profile,
                     const TroopTypeArray &troopTypes)
{
    const int count = Layout::troopTypeCount(profile.edition);
    const int f = TroopTypeLayout::fieldsOffset(profile.edition);
    // In the plain edition the 16 bytes read for a name are the whole record:
    // a name read from the file without a 0 byte among them must not have its
    // terminator put into the next record (behind the last one: into the
    // first general's serial number).
    const int room = NameRoom(NameWidth::kTroopType, profile.table(TableId::TroopTypes).stride);
    for (int i = 0; i < count; ++i) {
        const qint64 p = profile.recordPos(TableId::TroopTypes, i);
        const TroopTypeRecord &t = troopTypes[i];
        WriteRecordName(writer, p, t.name, t.loadedName, room);
        writer.setU8(p + f, t.category);
        writer.setU8(p + f + 1, t.attack);
        writer.setU8(p + f + 2, t.formationCost);
        writer.setU8(p + f + 3, t.movement);
        writer.setU8(p + f + 4, t.attackCount);
    }
}
