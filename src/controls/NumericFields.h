#pragma once

#include "userfile/tables/FieldRules.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace vz4 {

class uctUDText;

// The range of one numeric field of the main window, and the number of fields when the name
// stands for an array of fields ("uctBunkado" is uctBunkado(0) to uctBunkado(9)).
struct NumericFieldRange
{
    double min;
    double max;
    int arraySize; // 0 for a single field
};

// The range of a field of the user file, as a numeric field takes it.
constexpr NumericFieldRange RangeOfField(FieldId field)
{
    const FieldRule &rule = RuleOf(field);
    return {double(rule.min), double(rule.max), rule.count};
}

// One entry of the instance table: a field's control name (without an index) and the field of
// the user file it shows, whose range it takes. Pages create their fields from these constants,
// so a name the table lacks cannot be built.
struct NumericFieldEntry
{
    constexpr NumericFieldEntry(const char *controlName, FieldId shown)
        : name(controlName), field(shown), range(RangeOfField(shown))
    {}

    const char *name;
    FieldId field;
    NumericFieldRange range;
};

// Every numeric field of the main window; they differ only in the field they show.
namespace Uct {
// City page
inline constexpr NumericFieldEntry Bougyodo{"uctBougyodo", FieldId::CityDefence};
inline constexpr NumericFieldEntry Money{"uctMoney", FieldId::CityMoney};
inline constexpr NumericFieldEntry Food{"uctFood", FieldId::CityFood};
inline constexpr NumericFieldEntry Heiryoku{"uctHeiryoku", FieldId::CitySoldiers};
inline constexpr NumericFieldEntry Bunkado{"uctBunkado", FieldId::CityCultureLevel};
inline constexpr NumericFieldEntry SyozokuBNo{"uctSyozokuBNo", FieldId::CityMemberGeneral};
// General page
inline constexpr NumericFieldEntry Seizi{"uctSeizi", FieldId::GeneralPolitics};
inline constexpr NumericFieldEntry Sentou{"uctSentou", FieldId::GeneralCombat};
inline constexpr NumericFieldEntry Chibou{"uctChibou", FieldId::GeneralIntellect};
inline constexpr NumericFieldEntry Kunkou{"uctKunkou", FieldId::GeneralMerit};
inline constexpr NumericFieldEntry Chusei{"uctChusei", FieldId::GeneralLoyalty};
inline constexpr NumericFieldEntry Urami{"uctUrami", FieldId::GeneralGrudgeCountry};
inline constexpr NumericFieldEntry Sofu{"uctSofu", FieldId::GeneralGrandfather};
inline constexpr NumericFieldEntry Chichi{"uctChichi", FieldId::GeneralFather};
inline constexpr NumericFieldEntry ManKaoCG{"uctManKaoCG", FieldId::GeneralFace};
inline constexpr NumericFieldEntry ManXZahyo{"uctManXZahyo", FieldId::GeneralPosX};
inline constexpr NumericFieldEntry ManYZahyo{"uctManYZahyo", FieldId::GeneralPosY};
inline constexpr NumericFieldEntry Shikannen{"uctShikannen", FieldId::GeneralServiceYear};
inline constexpr NumericFieldEntry Seinen{"uctSeinen", FieldId::GeneralBirthYear};
inline constexpr NumericFieldEntry Hohei{"uctHohei", FieldId::GeneralInfantry};
inline constexpr NumericFieldEntry Kyuhei{"uctKyuhei", FieldId::GeneralArchery};
inline constexpr NumericFieldEntry Kiba{"uctKiba", FieldId::GeneralCavalry};
inline constexpr NumericFieldEntry Suigun{"uctSuigun", FieldId::GeneralNavy};
// Standby page
inline constexpr NumericFieldEntry TaikiBCityNo{"uctTaikiBCityNo", FieldId::StandbyAppearanceCity};
inline constexpr NumericFieldEntry TaikiBTouzyouNen{"uctTaikiBTouzyouNen",
                                                    FieldId::StandbyAppearanceYear};
// Queen page
inline constexpr NumericFieldEntry KaoCG{"uctKaoCG", FieldId::QueenFace};
inline constexpr NumericFieldEntry OttoManNo{"uctOttoManNo", FieldId::QueenHusband};
inline constexpr NumericFieldEntry ChichiNo{"uctChichiNo", FieldId::QueenFather};
inline constexpr NumericFieldEntry Kettkonnen{"uctKettkonnen", FieldId::QueenMarriageYear};
inline constexpr NumericFieldEntry Child{"uctChild", FieldId::QueenPregnancyByte};
// Country page
inline constexpr NumericFieldEntry Kokuou{"uctKokuou", FieldId::CountryKing};
inline constexpr NumericFieldEntry HoyuCity{"uctHoyuCity", FieldId::CountryOwnedCity};
// Play date
inline constexpr NumericFieldEntry YYYY{"uctYYYY", FieldId::PlayYear};
// Troop-type page
inline constexpr NumericFieldEntry HeikaKougeki{"uctHeikaKougeki", FieldId::TroopAttack};
inline constexpr NumericFieldEntry HeikaHenseiM{"uctHeikaHenseiM", FieldId::TroopFormationCost};
inline constexpr NumericFieldEntry HeikaKougekiCnt{"uctHeikaKougekiCnt", FieldId::TroopAttackCount};
inline constexpr NumericFieldEntry HeikaMove{"uctHeikaMove", FieldId::TroopMovement};
} // namespace Uct

// The instance table entry of controlName (without an index), or none for an unknown name.
std::optional<NumericFieldRange> NumericFieldRangeFor(const QString &controlName);

// The range a field shows beside it: "(0-800)".
QString RangeCaption(const NumericFieldEntry &entry);

// Creates the numeric field controlName from the instance table: its Min and Max, Increment 1,
// Interval1 200, Interval2 20, the system's window colours and the font "ＭＳ Ｐゴシック" where the
// system has it (else the default font). The objectName is controlName, or "controlName(index)"
// when index >= 0 (array fields need an index in 0..arraySize-1, single fields none).
// The range is taken as saved properties are read: without clamping, so a field with Min 1 shows
// 0 and holds 0 until its first value is set. An unknown name is a programming error (asserted;
// the field then keeps the default range 0 to 100).
uctUDText *CreateNumericField(const QString &controlName, QWidget *parent, int index = -1);
// The field of the user file a numeric field of that objectName shows (an
// element of an array of fields shows the array's field), or none.
std::optional<FieldId> NumericFieldOf(const QString &objectName);
// The same for a field of the table above; the way the pages build their fields.
uctUDText *CreateNumericField(const NumericFieldEntry &entry, QWidget *parent, int index = -1);

// A field's value as an integer: the nearest one, a half to the even neighbour (std::nearbyint
// under the default rounding mode). Values beyond the range of qint64 give its nearer bound, a
// value that is not a number gives 0.
qint64 RoundValue(double value);

} // namespace vz4
