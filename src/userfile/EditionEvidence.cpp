#include "EditionEvidence.h"

#include "tables/TroopTypeTable.h"
#include "userfile/ByteFields.h"
#include "userfile/TableLocator.h"

namespace vz4 {

namespace {

// The game's troop categories (歩兵系 to 攻城塔), movements and attack counts.
constexpr int kLastCategory = 7;
constexpr int kMostMovement = 16;
constexpr int kMostAttacks = 2;

bool fitsTheGame(const TroopTypeRecord &t)
{
    return t.category <= kLastCategory && t.attack >= 1 && t.movement >= 1 &&
           t.movement <= kMostMovement && t.attackCount >= 1 && t.attackCount <= kMostAttacks;
}

bool looksLike(QByteArrayView bytes, Edition edition)
{
    return 4 * TroopTypesThatFit(bytes, edition) >= 3 * Layout::troopTypeCount(edition);
}

} // namespace

int TroopTypesThatFit(QByteArrayView bytes, Edition edition)
{
    // Only the numbers count: the names are not decoded. A record lying
    // (partly) outside the bytes reads as zeros, which fit no troop type.
    const FieldReader reader(bytes);
    const EditionProfile profile = FixedTables(edition);
    int fitting = 0;
    for (int i = 0; i < Layout::troopTypeCount(edition); ++i) {
        TroopTypeRecord numbers;
        ReadLayoutFields<kTroopTypeLayout>(reader, profile.recordPos(TableId::TroopTypes, i),
                                           edition, numbers);
        fitting += fitsTheGame(numbers) ? 1 : 0;
    }
    return fitting;
}

std::optional<Edition> EditionOfContent(QByteArrayView bytes)
{
    const bool plain = looksLike(bytes, Edition::Plain);
    const bool pk = looksLike(bytes, Edition::Pk);
    if (plain == pk) {
        return std::nullopt;
    }
    return pk ? Edition::Pk : Edition::Plain;
}

} // namespace vz4
