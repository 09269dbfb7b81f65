#include "StandbyTable.h"

namespace {
constexpr int kGeneralNoPos = 0;
constexpr int kYearPos = 2;
constexpr int kCityPos = 4;
} // namespace

void ReadStandby(const FieldReader &file, const EditionProfile &profile, StandbyArray &standby)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kStandbyCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Standby, i);
        StandbyRecord &s = standby[i];
        s.generalNo = reader.s16(p + kGeneralNoPos);
        s.appearanceYear = reader.s16(p + kYearPos);
        s.appearanceCity = reader.u8(p + kCityPos);
    }
}

void StoreStandby(FieldWriter &writer, const EditionProfile &profile, const StandbyArray &standby)
{
    // The general number an entry names is never written.
    for (int i = 0; i < Layout::kStandbyCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Standby, i);
        writer.setS16(p + kYearPos, standby[i].appearanceYear);
        writer.setU8(p + kCityPos, standby[i].appearanceCity);
    }
}
