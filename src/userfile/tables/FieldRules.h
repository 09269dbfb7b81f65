#pragma once

#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/CityTable.h"

#include <QtGlobal>

#include <array>
#include <cstddef>

namespace vz4 {

struct ScenarioModel;

// Every field of the tables that a page shows, by what it is. A page binds
// each of its controls to one of these, and the exchange names and checks
// each field it reads or takes by the same one; an array of fields (a
// city's culture levels, a country's owned cities) is one field.
enum class FieldId : quint8 {
    RegionName,
    RegionCultureSphere,
    ItemName,
    TroopTypeName,
    TroopCategory,
    TroopAttack,
    TroopFormationCost,
    TroopMovement,
    TroopAttackCount,
    CountryName,
    CountryKing,
    CountryItem,
    CountryOwnedCity,
    CityName,
    CityOwner,
    CityScale,
    CityDefence,
    CityMoney,
    CityFood,
    CitySoldiers,
    CityPosX,
    CityPosY,
    CityCultureSphere,
    CityCultureLevel,
    CityRecruitable,
    CityMemberGeneral,
    GeneralName,
    GeneralFace,
    GeneralOriginRegion,
    GeneralLocation,
    GeneralPosX,
    GeneralPosY,
    GeneralGrandfather,
    GeneralFather,
    GeneralGrudgeCountry,
    GeneralBirthYear,
    GeneralServiceYear,
    GeneralPolitics,
    GeneralCombat,
    GeneralIntellect,
    GeneralLoyalty,
    GeneralMerit,
    GeneralInfantry,
    GeneralArchery,
    GeneralCavalry,
    GeneralNavy,
    GeneralSkill,
    GeneralDuty,
    GeneralLifespan,
    GeneralRank,
    GeneralMorality,
    GeneralSonInLaw,
    GeneralTone,
    GeneralAmbition,
    StandbyGeneralNo,
    StandbyGeneralName,
    StandbyAppearanceYear,
    StandbyAppearanceCity,
    QueenName,
    QueenFace,
    QueenOriginRegion,
    QueenHusband,
    QueenFather,
    QueenCultureTrend,
    QueenMarriageYear,
    QueenChild,
    QueenPregnancyByte,
    PlayYear,
    PlaySeason,
    PlayCountry,
};

// What the file allows in a field.
enum class FieldForm : quint8 {
    Range,  // a number from min to max
    Codes,  // one code of a fixed list, min to max
    Listed, // one code of a list made from the loaded file (see CodeList)
    Bit,    // 0 or 1, one bit of a byte
    Name,   // the record's name: up to max characters
    Shown,  // shown, never changed
};

// The codes of a field whose list is made from the loaded file.
enum class CodeList : quint8 {
    Range,
    NamedCountries,       // the number of a country with a name
    NamedCitiesOrNone,    // the number of a city with a name, or 80 (in no city)
    NoneOrNamedCountries, // 80 (no country) or the number of a country with a name
};

// How a value shown becomes the value stored.
enum class FieldCommit : quint8 {
    None,      // never stored
    Clamp,     // the number shown, a stored number outside the range at its nearer bound
    Code,      // the code chosen; the stored code when none is chosen
    Bit,       // the box's bit, the other bits of the byte as they are
    Scale,     // the defence stores the scale that follows it: defence div 100, at least 1
    BirthBand, // the year shown, the band above it as the field carries it
    Packed,    // a part of a packed byte (traits, skills), the other parts as they are
    Pregnancy, // the byte made anew from the loaded byte's family and the boxes
    NameRoom,  // the name as typed, in the room of the table's name field
};

// A part of a packed byte: bits [shift, shift + width).
struct BitPart
{
    int shift = 0;
    int width = 0;

    constexpr int mask() const { return ((1 << width) - 1) << shift; }
};

struct FieldRule
{
    FieldId id;
    const char *key; // the name the exports and vz4cli give it; "[k]" follows for element k
    FieldForm form;
    FieldCommit commit;
    int min = 0;
    int max = 0;
    int count = 0;     // elements of an array of fields; 0 for a single field
    int noneCode = -1; // the code that stands for none; -1 when there is none
    CodeList list = CodeList::Range;
    bool editable = true; // the page can change it
    BitPart part{};       // Packed: where the field stands in its byte
};

namespace FieldRanges {
// A city's money, food and soldiers (unsigned 16-bit in the file, capped lower).
inline constexpr int kAmountMax = 50000;
// A general's grandfather, father and face picture; a queen's father.
inline constexpr int kPersonNumberMax = 9999;
inline constexpr int kYearMax = 1500;
inline constexpr int kByteMax = 255;
} // namespace FieldRanges

namespace FieldRuleTable {

using enum FieldId;
using F = FieldForm;
using C = FieldCommit;

constexpr FieldRule range(FieldId id, const char *key, int min, int max, int count = 0,
                          int none = -1)
{
    return {id, key, F::Range, C::Clamp, min, max, count, none};
}
constexpr FieldRule codes(FieldId id, const char *key, int max, FieldCommit commit = C::Code)
{
    return {id, key, F::Codes, commit, 0, max};
}
constexpr FieldRule listed(FieldId id, const char *key, CodeList list, int none = -1, int count = 0)
{
    return {id, key, F::Listed, C::Code, 0, 0, count, none, list};
}
constexpr FieldRule bit(FieldId id, const char *key, int count, FieldCommit commit)
{
    return {id, key, F::Bit, commit, 0, 1, count};
}
constexpr FieldRule packed(FieldId id, const char *key, FieldForm form, int count, int shift,
                           int width)
{
    FieldRule r{id, key, form, C::Packed, 0, form == F::Bit ? 1 : (1 << width) - 1, count};
    r.part = {shift, width};
    return r;
}
constexpr FieldRule name(FieldId id, const char *key, int limit)
{
    return {id, key, F::Name, C::NameRoom, 0, limit};
}
constexpr FieldRule shown(FieldId id, const char *key)
{
    FieldRule r{id, key, F::Shown, C::None};
    r.editable = false;
    return r;
}

using namespace FieldRanges;

// clang-format off
inline constexpr std::array kRules = {
    name(RegionName, "name", NameLimit::kRegion),
    codes(RegionCultureSphere, "cultureSphere", 7),
    shown(ItemName, "name"),
    name(TroopTypeName, "name", NameLimit::kTroopTypePk), // the plain edition: NameLimit::kTroopTypePlain
    codes(TroopCategory, "category", 7),
    range(TroopAttack, "attack", 1, kByteMax),
    range(TroopFormationCost, "formationCost", 1, kByteMax),
    range(TroopMovement, "movement", 1, 16),
    range(TroopAttackCount, "attackCount", 1, 2),
    name(CountryName, "name", NameLimit::kCountry),
    range(CountryKing, "kingNo", 0, Layout::kGeneralCount - 1),
    bit(CountryItem, "item", Layout::kItemNameCount, C::Bit),
    range(CountryOwnedCity, "ownedCity", 0, Layout::kCityCount, Layout::kCityCount, Layout::kCityCount),
    name(CityName, "name", NameLimit::kCity),
    listed(CityOwner, "ownerCountry", CodeList::NamedCountries),
    // The scale follows the defence; the page shows it, the defence stores it.
    FieldRule{CityScale, "scale", F::Shown, C::Scale, 1, kByteMax, 0, -1, CodeList::Range, false},
    FieldRule{CityDefence, "defence", F::Range, C::Scale, 0, 800},
    range(CityMoney, "money", 0, kAmountMax),
    range(CityFood, "food", 0, kAmountMax),
    range(CitySoldiers, "soldiers", 0, kAmountMax),
    shown(CityPosX, "posX"),
    shown(CityPosY, "posY"),
    codes(CityCultureSphere, "cultureSphere", 6),
    range(CityCultureLevel, "cultureLevel", 0, 200, 10),
    // The plain edition has one troop type fewer; the bit of the last one is kept as read.
    bit(CityRecruitable, "recruitable", Layout::kTroopTypeCountPk, C::Bit),
    range(CityMemberGeneral, "memberGeneral", 0, Layout::kGeneralCount, CityLayout::kMemberSlots,
          Layout::kGeneralCount),
    name(GeneralName, "name", NameLimit::kGeneral),
    range(GeneralFace, "faceNo", 0, kPersonNumberMax),
    codes(GeneralOriginRegion, "originRegion", Layout::kRegionCount - 1),
    listed(GeneralLocation, "location", CodeList::NamedCitiesOrNone, Layout::kCityCount),
    range(GeneralPosX, "posX", 0, 32767),
    range(GeneralPosY, "posY", 0, 32767),
    range(GeneralGrandfather, "grandfatherNo", 0, kPersonNumberMax),
    range(GeneralFather, "fatherNo", 0, kPersonNumberMax),
    range(GeneralGrudgeCountry, "grudgeCountry", 0, Layout::kCountryCount, 0, Layout::kCountryCount),
    FieldRule{GeneralBirthYear, "birthYear", F::Range, C::BirthBand, 0, kYearMax},
    range(GeneralServiceYear, "serviceYear", 0, kYearMax),
    range(GeneralPolitics, "politics", 0, kByteMax),
    range(GeneralCombat, "combat", 0, kByteMax),
    range(GeneralIntellect, "intellect", 0, kByteMax),
    range(GeneralLoyalty, "loyalty", 0, 100),
    range(GeneralMerit, "merit", 0, kByteMax),
    range(GeneralInfantry, "infantry", 0, 5),
    range(GeneralArchery, "archery", 0, 5),
    range(GeneralCavalry, "cavalry", 0, 5),
    range(GeneralNavy, "navy", 0, 5),
    // Skills 0 to 7 are the bits of skills1 (its part), skills 8 to 11 bits 0 to 3
    // of skills2; bits 4 to 7 of skills2 are no skills and are kept.
    packed(GeneralSkill, "skill", F::Bit, 12, 0, 8),
    // The parts of traits1: duty, lifespan, rank.
    packed(GeneralDuty, "duty", F::Bit, 0, 7, 1),
    packed(GeneralLifespan, "lifespan", F::Codes, 0, 3, 4),
    // A rank of 6 or 7 is no code; the page keeps it.
    FieldRule{GeneralRank, "rank", F::Codes, C::Packed, 0, 5, 0, -1, CodeList::Range, true, {0, 3}},
    // The parts of traits2: morality, son-in-law, tone, ambition.
    packed(GeneralMorality, "morality", F::Codes, 0, 6, 2),
    packed(GeneralSonInLaw, "sonInLaw", F::Bit, 0, 5, 1),
    packed(GeneralTone, "tone", F::Codes, 0, 2, 3),
    packed(GeneralAmbition, "ambition", F::Codes, 0, 0, 2),
    shown(StandbyGeneralNo, "generalNo"),
    shown(StandbyGeneralName, "generalName"),
    range(StandbyAppearanceYear, "appearanceYear", 0, kYearMax),
    range(StandbyAppearanceCity, "appearanceCity", 0, Layout::kCityCount, 0, Layout::kCityCount),
    name(QueenName, "name", NameLimit::kQueen),
    range(QueenFace, "faceNo", 0, kByteMax),
    codes(QueenOriginRegion, "originRegion", Layout::kRegionCount - 1),
    range(QueenHusband, "husbandNo", 0, Layout::kGeneralCount - 1),
    range(QueenFather, "fatherNo", 0, kPersonNumberMax),
    codes(QueenCultureTrend, "cultureTrend", 9),
    range(QueenMarriageYear, "marriageYear", 0, kYearMax),
    // 0 no child, 1 a boy, 2 a girl.
    codes(QueenChild, "child", 2, C::Pregnancy),
    // The pregnancy byte as loaded, shown in a hidden field and never read back.
    FieldRule{QueenPregnancyByte, "pregnancy", F::Range, C::None, 0, kByteMax, 0, -1, CodeList::Range, false},
    range(PlayYear, "year", 0, kYearMax),
    codes(PlaySeason, "season", 5),
    listed(PlayCountry, "country", CodeList::NoneOrNamedCountries, Layout::kCountryCount,
           Layout::kPlayCountrySlots),
};
// clang-format on

constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (std::size_t(kRules[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inOrder(), "one rule per field, in the order of FieldId");

} // namespace FieldRuleTable

inline constexpr std::size_t kFieldCount = FieldRuleTable::kRules.size();

// The rule of a field.
constexpr const FieldRule &RuleOf(FieldId id)
{
    return FieldRuleTable::kRules[std::size_t(id)];
}

// True when value is one the field takes: inside the range of a Range or Codes
// field, 0 or 1 for a Bit, one of the loaded file's list for a Listed field.
bool IsAllowedValue(FieldId id, const ScenarioModel &model, qint64 value);

// The scale that follows a defence: defence div 100, at least 1.
quint8 CityScaleForDefence(int defence);

} // namespace vz4
