#include "RegionTable.h"

#include "NameField.h"
#include "RecordName.h"

namespace {
constexpr int kCultureSpherePos = 16;
}

void ReadRegions(const FieldReader &file, const EditionProfile &profile, RegionArray &regions)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kRegionCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Regions, i);
        RegionRecord &r = regions[i];
        r.regionNo = quint8(i);
        ReadRecordName(reader, p, NameWidth::kRegion, r.name, r.loadedName);
        r.cultureSphere = reader.u8(p + kCultureSpherePos);
    }
}

void StoreRegions(FieldWriter &writer, const EditionProfile &profile, const RegionArray &regions)
{
    const int room = NameRoom(NameWidth::kRegion, profile.table(TableId::Regions).stride);
    for (int i = 0; i < Layout::kRegionCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Regions, i);
        const RegionRecord &r = regions[i];
        WriteRecordName(writer, p, r.name, r.loadedName, room);
        writer.setU8(p + kCultureSpherePos, r.cultureSphere);
    }
}
