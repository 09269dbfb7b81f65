#include "GeneralTable.h"

#include "userfile/TableRegistry.h"

#include <algorithm>
#include <limits>

namespace vz4 {

static_assert(FieldsApart(kGeneralLayout, Edition::Plain) &&
              FieldsApart(kGeneralLayout, Edition::Pk));

namespace {
constexpr quint8 kTraits2Bit6 = 0x40;

// The multiple of 2048 that a stored birth-year field carries above the year.
int birthYearBand(qint16 stored)
{
    return int(stored) - BirthYearShown(stored);
}
} // namespace

void ReadGenerals(const FieldReader &file, const EditionProfile &profile, GeneralArray &generals)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kGeneralCount; ++i) {
        GeneralRecord &g = generals[i];
        ReadLayoutRecord<kGeneralLayout>(reader, profile.recordPos(TableId::Generals, i),
                                         profile.edition, g);
        g.generalNo = qint16(i);
    }
    MakePlaceholder(generals, [](GeneralRecord &g, const GeneralRecord &previous) {
        g.generalNo = qint16(previous.generalNo + 1);
        g.serialNo = GeneralPlaceholderSerial(previous.serialNo);
        g.traits2 = quint8(previous.traits2 & ~kTraits2Bit6);
    });
}

void StoreGenerals(FieldWriter &writer, const EditionProfile &profile, const GeneralArray &generals)
{
    StoreLayoutTable<kGeneralLayout>(writer, profile, TableId::Generals, generals);
}

int BirthYearShown(qint16 stored)
{
    // Signed comparisons from the top band down; an exact multiple of 2048
    // belongs to the band below it.
    const int v = stored;
    for (int band = 5 * 2048; band >= 2048; band -= 2048) {
        if (v > band) {
            return v - band;
        }
    }
    return v;
}

qint16 BirthYearCommitted(qint16 modelField, int shownYear)
{
    // The years of a band above the lowest run from 1 to 2048: the band plus
    // 0 is an exact multiple of 2048, which reads as the year 2048 of the band
    // below. A year of 0 (or below) is therefore stored without a band.
    const int band = shownYear > 0 ? birthYearBand(modelField) : 0;
    const int field = band + shownYear;
    return qint16(std::clamp(field, int(std::numeric_limits<qint16>::min()),
                             int(std::numeric_limits<qint16>::max())));
}

qint16 GeneralPlaceholderSerial(qint16 previous)
{
    // Saturates like the queens' serial numbers: 32767 stays 32767.
    return previous == std::numeric_limits<qint16>::max() ? previous : qint16(previous + 1);
}

} // namespace vz4
