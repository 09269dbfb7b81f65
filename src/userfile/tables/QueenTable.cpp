#include "QueenTable.h"

#include "NameField.h"
#include "RecordName.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kSerialPos = -2;
constexpr int kFacePos = -1;
constexpr int kOriginRegionPos = 17;
constexpr int kHusbandPos = 18;
constexpr int kFatherPos = 20;
constexpr int kCultureTrendPos = 22;
constexpr int kPregnancyPos = 23;
constexpr int kMarriageYearPos = 24;

constexpr std::array<quint8, 10> kBoyValues = {0x26, 0x2A, 0x2E, 0x32, 0x36,
                                               0xA6, 0xAA, 0xAE, 0xB2, 0xB6};
constexpr std::array<quint8, 10> kGirlValues = {0x46, 0x4A, 0x4E, 0x52, 0x56,
                                                0xC6, 0xCA, 0xCE, 0xD2, 0xD6};
// Loaded bytes of the family without bit 7.
constexpr std::array<quint8, 11> kLowFamily = {0x02, 0x26, 0x2A, 0x2E, 0x32, 0x36,
                                               0x46, 0x4A, 0x4E, 0x52, 0x56};

template <std::size_t N> bool isOneOf(const std::array<quint8, N> &values, quint8 v)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}
} // namespace

void ReadQueens(const FieldReader &file, const EditionProfile &profile, QueenArray &queens)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kQueenCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Queens, i);
        QueenRecord &q = queens[i];
        q.serialNo = reader.u8(p + kSerialPos);
        q.faceNo = reader.u8(p + kFacePos);
        q.queenNo = quint8(i);
        ReadRecordName(reader, p, NameWidth::kQueen, q.name, q.loadedName);
        q.originRegion = reader.u8(p + kOriginRegionPos);
        q.husbandNo = reader.s16(p + kHusbandPos);
        q.fatherNo = reader.s16(p + kFatherPos);
        q.cultureTrend = reader.u8(p + kCultureTrendPos);
        q.pregnancy = reader.u8(p + kPregnancyPos);
        q.pregnancyLoaded = q.pregnancy;
        q.marriageYear = reader.s16(p + kMarriageYearPos);
    }
    MakePlaceholder(queens, [](QueenRecord &q, const QueenRecord &previous) {
        q.queenNo = quint8(previous.queenNo + 1);
        q.serialNo = QueenPlaceholderSerial(previous.serialNo);
    });
}

void StoreQueens(FieldWriter &writer, const EditionProfile &profile, const QueenArray &queens)
{
    const int room = NameRoom(NameWidth::kQueen, profile.table(TableId::Queens).stride);
    for (int i = 0; i < Layout::kQueenCount; ++i) {
        const QueenRecord &q = queens[i];
        if (!IsStoredName(q.name)) {
            continue; // an unnamed slot, or a placeholder never named, stays as it is
        }
        const qint64 p = profile.recordPos(TableId::Queens, i);
        writer.setU8(p + kSerialPos, q.serialNo);
        writer.setU8(p + kFacePos, q.faceNo);
        WriteRecordName(writer, p, q.name, q.loadedName, room);
        writer.setU8(p + kOriginRegionPos, q.originRegion);
        writer.setS16(p + kHusbandPos, q.husbandNo);
        writer.setS16(p + kFatherPos, q.fatherNo);
        writer.setU8(p + kCultureTrendPos, q.cultureTrend);
        writer.setU8(p + kPregnancyPos, q.pregnancy);
        writer.setS16(p + kMarriageYearPos, q.marriageYear);
    }
}

quint8 QueenPlaceholderSerial(quint8 previous)
{
    return previous == 255 ? previous : quint8(previous + 1);
}

PregnancyBoxes PregnancyShown(quint8 value)
{
    return PregnancyBoxes{isOneOf(kBoyValues, value), isOneOf(kGirlValues, value)};
}

quint8 PregnancyCommitted(quint8 loaded, PregnancyBoxes boxes)
{
    // The loaded byte decides the family (bit 7); a chosen child always gets
    // 5 in bits 2 to 4.
    const quint8 family = isOneOf(kLowFamily, loaded) ? 0x00 : 0x80;
    if (boxes.boy) {
        return family | 0x36;
    }
    if (boxes.girl) {
        return family | 0x56;
    }
    return family | 0x02;
}
