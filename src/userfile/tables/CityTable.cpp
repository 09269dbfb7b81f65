#include "CityTable.h"

#include "NameField.h"
#include "RecordName.h"

namespace {
constexpr int kOwnerPos = 21;
constexpr int kScalePos = 22;
constexpr int kDefencePos = 23;
constexpr int kMoneyPos = 25;
constexpr int kFoodPos = 27;
constexpr int kSoldiersPos = 29;
constexpr int kPosXPos = 95;
constexpr int kPosYPos = 97;
constexpr int kCultureSpherePos = 99;
constexpr int kCultureLevelPos = 100;
constexpr int kRecruitablePos = 120;
constexpr int kMemberGeneralPos = 137;

qint32 readWord(const FieldReader &reader, qint64 pos)
{
    return BytesToWord(reader.u8(pos), reader.u8(pos + 1));
}
} // namespace

void ReadCities(const FieldReader &file, const EditionProfile &profile, CityArray &cities)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kCityCount; ++i) {
        const qint64 p = profile.recordPos(TableId::Cities, i);
        CityRecord &c = cities[i];
        ReadRecordName(reader, p, NameWidth::kCity, c.name, c.loadedName);
        if (c.name.isEmpty()) {
            continue; // an absent city keeps what the model holds
        }
        c.cityNo = quint8(i);
        c.ownerCountry = reader.u8(p + kOwnerPos);
        c.scale = reader.u8(p + kScalePos);
        c.defence = reader.s16(p + kDefencePos);
        c.money = readWord(reader, p + kMoneyPos);
        c.food = readWord(reader, p + kFoodPos);
        c.soldiers = readWord(reader, p + kSoldiersPos);
        c.posX = reader.s16(p + kPosXPos);
        c.posY = reader.s16(p + kPosYPos);
        c.cultureSphere = reader.u8(p + kCultureSpherePos);
        reader.u8Run(p + kCultureLevelPos, c.cultureLevel.data(), c.cultureLevel.size());
        reader.u8Run(p + kRecruitablePos, c.recruitable.data(), c.recruitable.size());
        reader.s16Run(p + kMemberGeneralPos, c.memberGeneral.data(), CityLayout::kMemberSlots);
    }
}

void StoreCities(FieldWriter &writer, const EditionProfile &profile, const CityArray &cities)
{
    const int room = NameRoom(NameWidth::kCity, profile.table(TableId::Cities).stride);
    for (int i = 0; i < Layout::kCityCount; ++i) {
        const CityRecord &c = cities[i];
        if (c.name.isEmpty()) {
            continue;
        }
        const qint64 p = profile.recordPos(TableId::Cities, i);
        WriteRecordName(writer, p, c.name, c.loadedName, room);
        writer.setU8(p + kOwnerPos, c.ownerCountry);
        writer.setU8(p + kScalePos, c.scale);
        writer.setS16(p + kDefencePos, c.defence);
        // The low 16 bits of each amount, low byte first.
        writer.setU16(p + kMoneyPos, quint16(c.money));
        writer.setU16(p + kFoodPos, quint16(c.food));
        writer.setU16(p + kSoldiersPos, quint16(c.soldiers));
        writer.setU8(p + kCultureSpherePos, c.cultureSphere);
        for (int k = 0; k < int(c.cultureLevel.size()); ++k) {
            writer.setU8(p + kCultureLevelPos + k, c.cultureLevel[k]);
        }
        for (int k = 0; k < int(c.recruitable.size()); ++k) {
            writer.setU8(p + kRecruitablePos + k, c.recruitable[k]);
        }
        for (int j = 0; j < CityLayout::kMemberSlots; ++j) {
            writer.setS16(p + kMemberGeneralPos + 2 * j, c.memberGeneral[j]);
        }
    }
}
