#pragma once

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
struct NumericFieldSpec
{
    const char *name;
    NumericFieldRange range;
};

// Every numeric field of the main window; they differ only in their range.
namespace Uct {
// City page
inline constexpr NumericFieldSpec Bougyodo{"uctBougyodo", {0, 800, 0}};
inline constexpr NumericFieldSpec Money{"uctMoney", {0, 50000, 0}};
inline constexpr NumericFieldSpec Food{"uctFood", {0, 50000, 0}};
inline constexpr NumericFieldSpec Heiryoku{"uctHeiryoku", {0, 50000, 0}};
inline constexpr NumericFieldSpec Bunkado{"uctBunkado", {0, 200, 10}};
inline constexpr NumericFieldSpec SyozokuBNo{"uctSyozokuBNo", {0, 500, 75}};
// General page
inline constexpr NumericFieldSpec Seizi{"uctSeizi", {0, 255, 0}};
inline constexpr NumericFieldSpec Sentou{"uctSentou", {0, 255, 0}};
inline constexpr NumericFieldSpec Chibou{"uctChibou", {0, 255, 0}};
inline constexpr NumericFieldSpec Kunkou{"uctKunkou", {0, 255, 0}};
inline constexpr NumericFieldSpec Chusei{"uctChusei", {0, 100, 0}};
inline constexpr NumericFieldSpec Urami{"uctUrami", {0, 80, 0}};
inline constexpr NumericFieldSpec Sofu{"uctSofu", {0, 9999, 0}};
inline constexpr NumericFieldSpec Chichi{"uctChichi", {0, 9999, 0}};
inline constexpr NumericFieldSpec ManKaoCG{"uctManKaoCG", {0, 9999, 0}};
inline constexpr NumericFieldSpec ManXZahyo{"uctManXZahyo", {0, 32767, 0}};
inline constexpr NumericFieldSpec ManYZahyo{"uctManYZahyo", {0, 32767, 0}};
inline constexpr NumericFieldSpec Shikannen{"uctShikannen", {0, 1500, 0}};
inline constexpr NumericFieldSpec Seinen{"uctSeinen", {0, 1500, 0}};
inline constexpr NumericFieldSpec Hohei{"uctHohei", {0, 5, 0}};
inline constexpr NumericFieldSpec Kyuhei{"uctKyuhei", {0, 5, 0}};
inline constexpr NumericFieldSpec Kiba{"uctKiba", {0, 5, 0}};
inline constexpr NumericFieldSpec Suigun{"uctSuigun", {0, 5, 0}};
// Standby page
inline constexpr NumericFieldSpec TaikiBCityNo{"uctTaikiBCityNo", {0, 80, 0}};
inline constexpr NumericFieldSpec TaikiBTouzyouNen{"uctTaikiBTouzyouNen", {0, 1500, 0}};
// Queen page
inline constexpr NumericFieldSpec KaoCG{"uctKaoCG", {0, 255, 0}};
inline constexpr NumericFieldSpec OttoManNo{"uctOttoManNo", {0, 499, 0}};
inline constexpr NumericFieldSpec ChichiNo{"uctChichiNo", {0, 9999, 0}};
inline constexpr NumericFieldSpec Kettkonnen{"uctKettkonnen", {0, 1500, 0}};
inline constexpr NumericFieldSpec Child{"uctChild", {0, 255, 0}};
// Country page
inline constexpr NumericFieldSpec Kokuou{"uctKokuou", {0, 499, 0}};
inline constexpr NumericFieldSpec HoyuCity{"uctHoyuCity", {0, 80, 80}};
// Play date
inline constexpr NumericFieldSpec YYYY{"uctYYYY", {0, 1500, 0}};
// Troop-type page
inline constexpr NumericFieldSpec HeikaKougeki{"uctHeikaKougeki", {1, 255, 0}};
inline constexpr NumericFieldSpec HeikaHenseiM{"uctHeikaHenseiM", {1, 255, 0}};
inline constexpr NumericFieldSpec HeikaKougekiCnt{"uctHeikaKougekiCnt", {1, 2, 0}};
inline constexpr NumericFieldSpec HeikaMove{"uctHeikaMove", {1, 16, 0}};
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
uctUDText *CreateNumericField(const NumericFieldSpec &spec, QWidget *parent, int index = -1);

// A field's value as an integer: the nearest one, a half to the even neighbour (std::nearbyint
// under the default rounding mode). Values beyond the range of qint64 give its nearer bound, a
// value that is not a number gives 0.
qint64 RoundValue(double value);
