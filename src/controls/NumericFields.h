#pragma once

#include "FieldRanges.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;
class uctUDText;

// The range of one numeric field of the main window, and the number of fields when the name
// stands for an array of fields ("uctBunkado" is uctBunkado(0) to uctBunkado(9)).
struct NumericFieldRange
{
    double min;
    double max;
    int arraySize; // 0 for a single field
};

// One entry of the instance table: a field's control name (without an index) and its range.
// Pages create their fields from these constants, so a name the table lacks cannot be built.
struct NumericFieldEntry
{
    const char *name;
    NumericFieldRange range;
};

// Every numeric field of the main window; they differ only in their range.
namespace Uct {
// City page
inline constexpr NumericFieldEntry Bougyodo{"uctBougyodo", {0, 800, 0}};
inline constexpr NumericFieldEntry Money{"uctMoney", {0, FieldRanges::kAmountMax, 0}};
inline constexpr NumericFieldEntry Food{"uctFood", {0, FieldRanges::kAmountMax, 0}};
inline constexpr NumericFieldEntry Heiryoku{"uctHeiryoku", {0, FieldRanges::kAmountMax, 0}};
inline constexpr NumericFieldEntry Bunkado{"uctBunkado", {0, 200, 10}};
inline constexpr NumericFieldEntry SyozokuBNo{"uctSyozokuBNo", {0, 500, 75}};
// General page
inline constexpr NumericFieldEntry Seizi{"uctSeizi", {0, 255, 0}};
inline constexpr NumericFieldEntry Sentou{"uctSentou", {0, 255, 0}};
inline constexpr NumericFieldEntry Chibou{"uctChibou", {0, 255, 0}};
inline constexpr NumericFieldEntry Kunkou{"uctKunkou", {0, 255, 0}};
inline constexpr NumericFieldEntry Chusei{"uctChusei", {0, 100, 0}};
inline constexpr NumericFieldEntry Urami{"uctUrami", {0, 80, 0}};
inline constexpr NumericFieldEntry Sofu{"uctSofu", {0, FieldRanges::kPersonNumberMax, 0}};
inline constexpr NumericFieldEntry Chichi{"uctChichi", {0, FieldRanges::kPersonNumberMax, 0}};
inline constexpr NumericFieldEntry ManKaoCG{"uctManKaoCG", {0, FieldRanges::kPersonNumberMax, 0}};
inline constexpr NumericFieldEntry ManXZahyo{"uctManXZahyo", {0, 32767, 0}};
inline constexpr NumericFieldEntry ManYZahyo{"uctManYZahyo", {0, 32767, 0}};
inline constexpr NumericFieldEntry Shikannen{"uctShikannen", {0, 1500, 0}};
inline constexpr NumericFieldEntry Seinen{"uctSeinen", {0, 1500, 0}};
inline constexpr NumericFieldEntry Hohei{"uctHohei", {0, 5, 0}};
inline constexpr NumericFieldEntry Kyuhei{"uctKyuhei", {0, 5, 0}};
inline constexpr NumericFieldEntry Kiba{"uctKiba", {0, 5, 0}};
inline constexpr NumericFieldEntry Suigun{"uctSuigun", {0, 5, 0}};
// Standby page
inline constexpr NumericFieldEntry TaikiBCityNo{"uctTaikiBCityNo", {0, 80, 0}};
inline constexpr NumericFieldEntry TaikiBTouzyouNen{"uctTaikiBTouzyouNen", {0, 1500, 0}};
// Queen page
inline constexpr NumericFieldEntry KaoCG{"uctKaoCG", {0, 255, 0}};
inline constexpr NumericFieldEntry OttoManNo{"uctOttoManNo", {0, 499, 0}};
inline constexpr NumericFieldEntry ChichiNo{"uctChichiNo", {0, FieldRanges::kPersonNumberMax, 0}};
inline constexpr NumericFieldEntry Kettkonnen{"uctKettkonnen", {0, 1500, 0}};
inline constexpr NumericFieldEntry Child{"uctChild", {0, 255, 0}};
// Country page
inline constexpr NumericFieldEntry Kokuou{"uctKokuou", {0, 499, 0}};
inline constexpr NumericFieldEntry HoyuCity{"uctHoyuCity", {0, 80, 80}};
// Play date
inline constexpr NumericFieldEntry YYYY{"uctYYYY", {0, 1500, 0}};
// Troop-type page
inline constexpr NumericFieldEntry HeikaKougeki{"uctHeikaKougeki", {1, 255, 0}};
inline constexpr NumericFieldEntry HeikaHenseiM{"uctHeikaHenseiM", {1, 255, 0}};
inline constexpr NumericFieldEntry HeikaKougekiCnt{"uctHeikaKougekiCnt", {1, 2, 0}};
inline constexpr NumericFieldEntry HeikaMove{"uctHeikaMove", {1, 16, 0}};
} // namespace Uct

// The instance table entry of controlName (without an index), or none for an unknown name.
std::optional<NumericFieldRange> NumericFieldRangeFor(const QString &controlName);

// Creates the numeric field controlName from the instance table: its Min and Max, Increment 1,
// Interval1 200, Interval2 20, the system's window colours and the font "ＭＳ Ｐゴシック" where the
// system has it (else the default font). The objectName is controlName, or "controlName(index)"
// when index >= 0 (array fields need an index in 0..arraySize-1, single fields none).
// The range is taken as saved properties are read: without clamping, so a field with Min 1 shows
// 0 and holds 0 until its first value is set. An unknown name is a programming error (asserted;
// the field then keeps the default range 0 to 100).
uctUDText *CreateNumericField(const QString &controlName, QWidget *parent, int index = -1);
// The same for a field of the table above; the way the pages build their fields.
uctUDText *CreateNumericField(const NumericFieldEntry &entry, QWidget *parent, int index = -1);

// A field's value as an integer: the nearest one, a half to the even neighbour (std::nearbyint
// under the default rounding mode). Values beyond the range of qint64 give its nearer bound, a
// value that is not a number gives 0.
qint64 RoundValue(double value);
