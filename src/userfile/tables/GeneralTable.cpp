#include "GeneralTable.h"

#include "NameField.h"
#include "RecordName.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int kSerialPos = -4;
constexpr int kFacePos = -2;
constexpr quint8 kTraits2Bit6 = 0x40;

void readRecord(const FieldReader &reader, qint64 p, bool pk, GeneralRecord &g)
{
    g.serialNo = reader.s16(p + kSerialPos);
    g.faceNo = reader.s16(p + kFacePos);
    ReadRecordName(reader, p, NameWidth::kGeneral, g.name, g.loadedName);
    g.originRegion = reader.u8(p + 17);
    g.location = reader.u8(p + 18);
    g.carried19 = reader.u8(p + 19);
    g.carried20 = reader.u8(p + 20);
    g.posX = reader.s16(p + 21);
    g.posY = reader.s16(p + 23);
    g.grandfatherNo = reader.s16(p + 25);
    g.fatherNo = reader.s16(p + 27);
    g.carried29 = reader.u8(p + 29);
    g.carried30 = reader.u8(p + 30);
    g.grudgeCountry = reader.u8(p + 31);
    g.birthYear = reader.s16(p + 32);
    g.serviceYear = reader.s16(p + 34);
    g.politics = reader.u8(p + 36);
    g.combat = reader.u8(p + 37);
    g.intellect = reader.u8(p + 38);
    g.loyalty = reader.u8(p + 39);
    g.merit = reader.u8(p + 40);
    g.infantry = reader.u8(p + 41);
    g.archery = reader.u8(p + 42);
    g.cavalry = reader.u8(p + 43);
    g.navy = reader.u8(p + 44);
    g.skills1 = reader.u8(p + 45);
    g.skills2 = reader.u8(p + 46);
    // +47 and +48 are no part of the record's fields.
    g.traits1 = reader.u8(p + 49);
    g.traits2 = reader.u8(p + 50);
    if (pk) {
        // In the plain edition +51 and +52 are the next record's serial number.
        g.carried51 = reader.u8(p + 51);
        g.carried52 = reader.u8(p + 52);
    }
}

void writeRecord(FieldWriter &writer, qint64 p, bool pk, int nameRoom, const GeneralRecord &g)
{
    writer.setS16(p + kSerialPos, g.serialNo);
    writer.setS16(p + kFacePos, g.faceNo);
    WriteRecordName(writer, p, g.name, g.loadedName, nameRoom);
    writer.setU8(p + 17, g.originRegion);
    writer.setU8(p + 18, g.location);
    writer.setU8(p + 19, g.carried19);
    writer.setU8(p + 20, g.carried20);
    writer.setS16(p + 21, g.posX);
    writer.setS16(p + 23, g.posY);
    writer.setS16(p + 25, g.grandfatherNo);
    writer.setS16(p + 27, g.fatherNo);
    writer.setU8(p + 29, g.carried29);
    writer.setU8(p + 30, g.carried30);
    writer.setU8(p + 31, g.grudgeCountry);
    writer.setS16(p + 32, g.birthYear);
    writer.setS16(p + 34, g.serviceYear);
    writer.setU8(p + 36, g.politics);
    writer.setU8(p + 37, g.combat);
    writer.setU8(p + 38, g.intellect);
    writer.setU8(p + 39, g.loyalty);
    writer.setU8(p + 40, g.merit);
    writer.setU8(p + 41, g.infantry);
    writer.setU8(p + 42, g.archery);
    writer.setU8(p + 43, g.cavalry);
    writer.setU8(p + 44, g.navy);
    writer.setU8(p + 45, g.skills1);
    writer.setU8(p + 46, g.skills2);
    writer.setU8(p + 49, g.traits1);
    writer.setU8(p + 50, g.traits2);
    if (pk) {
        writer.setU8(p + 51, g.carried51);
        writer.setU8(p + 52, g.carried52);
    }
}

// The multiple of 2048 that a stored birth-year field carries above the year.
int birthYearBand(qint16 stored)
{
    return int(stored) - BirthYearShown(stored);
}
} // namespace

void ReadGenerals(const FieldReader &file, const EditionProfile &profile, GeneralArray &generals)
{
    const LocalFieldReader reader(file);
    const bool pk = profile.isPk();
    for (int i = 0; i < Layout::kGeneralCount; ++i) {
        GeneralRecord &g = generals[i];
        readRecord(reader, profile.recordPos(TableId::Generals, i), pk, g);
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
    const bool pk = profile.isPk();
    const int room = NameRoom(NameWidth::kGeneral, profile.table(TableId::Generals).stride);
    for (int i = 0; i < Layout::kGeneralCount; ++i) {
        const GeneralRecord &g = generals[i];
        if (!IsStoredName(g.name)) {
            continue; // an unnamed slot, or a placeholder never named, stays as it is
        }
        writeRecord(writer, profile.recordPos(TableId::Generals, i), pk, room, g);
    }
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
