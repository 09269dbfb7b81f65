#include "NumericFields.h"

#include "uctUDText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

#include <cmath>
#include <limits>

namespace {

struct InstanceEntry
{
    const char *name;
    NumericFieldRange range;
};

// Every numeric field of the main window; they differ only in their range.
constexpr InstanceEntry kInstances[] = {
    // City page
    {"uctBougyodo", {0, 800, 0}},
    {"uctMoney", {0, 50000, 0}},
    {"uctFood", {0, 50000, 0}},
    {"uctHeiryoku", {0, 50000, 0}},
    {"uctBunkado", {0, 200, 10}},
    {"uctSyozokuBNo", {0, 500, 75}},
    // General page
    {"uctSeizi", {0, 255, 0}},
    {"uctSentou", {0, 255, 0}},
    {"uctChibou", {0, 255, 0}},
    {"uctKunkou", {0, 255, 0}},
    {"uctChusei", {0, 100, 0}},
    {"uctUrami", {0, 80, 0}},
    {"uctSofu", {0, 9999, 0}},
    {"uctChichi", {0, 9999, 0}},
    {"uctManKaoCG", {0, 9999, 0}},
    {"uctManXZahyo", {0, 32767, 0}},
    {"uctManYZahyo", {0, 32767, 0}},
    {"uctShikannen", {0, 1500, 0}},
    {"uctSeinen", {0, 1500, 0}},
    {"uctHohei", {0, 5, 0}},
    {"uctKyuhei", {0, 5, 0}},
    {"uctKiba", {0, 5, 0}},
    {"uctSuigun", {0, 5, 0}},
    // Standby page
    {"uctTaikiBCityNo", {0, 80, 0}},
    {"uctTaikiBTouzyouNen", {0, 1500, 0}},
    // Queen page
    {"uctKaoCG", {0, 255, 0}},
    {"uctOttoManNo", {0, 499, 0}},
    {"uctChichiNo", {0, 9999, 0}},
    {"uctKettkonnen", {0, 1500, 0}},
    {"uctChild", {0, 255, 0}},
    // Country page
    {"uctKokuou", {0, 499, 0}},
    {"uctHoyuCity", {0, 80, 80}},
    // Play date
    {"uctYYYY", {0, 1500, 0}},
    // Troop-type page
    {"uctHeikaKougeki", {1, 255, 0}},
    {"uctHeikaHenseiM", {1, 255, 0}},
    {"uctHeikaKougekiCnt", {1, 2, 0}},
    {"uctHeikaMove", {1, 16, 0}},
};

QFont FieldFont()
{
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    if (!QFontDatabase::hasFamily(family)) {
        return QApplication::font();
    }
    QFont font(family);
    font.setPointSizeF(8.7652);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

std::optional<NumericFieldRange> NumericFieldRangeFor(const QString &controlName)
{
    for (const InstanceEntry &entry : kInstances) {
        if (controlName == QLatin1String(entry.name)) {
            return entry.range;
        }
    }
    return std::nullopt;
}

uctUDText *CreateNumericField(const QString &controlName, QWidget *parent, int index)
{
    const std::optional<NumericFieldRange> range = NumericFieldRangeFor(controlName);
    Q_ASSERT_X(range.has_value(), "CreateNumericField", "unknown numeric field");
    Q_ASSERT_X(!range ||
                   (range->arraySize > 0 ? index >= 0 && index < range->arraySize : index < 0),
               "CreateNumericField", "index does not fit the field");

    auto *field = new uctUDText(parent);
    field->setObjectName(index >= 0 ? QStringLiteral("%1(%2)").arg(controlName).arg(index)
                                    : controlName);

    uctUDText::SavedProperties saved;
    if (range) {
        saved.min = range->min;
        saved.max = range->max;
    }
    saved.increment = 1;
    saved.value = 0;
    saved.interval1 = 200;
    saved.interval2 = 20;
    const QPalette system = QApplication::palette();
    saved.foreColor = system.color(QPalette::Active, QPalette::Text);
    saved.backColor = system.color(QPalette::Active, QPalette::Base);
    saved.locked = false;
    saved.enabled = true;
    saved.forceNumeric = true;
    saved.font = FieldFont();
    field->ReadProperties(saved);
    return field;
}

qint64 RoundValue(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::nearbyint(value);
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit) {
        return std::numeric_limits<qint64>::max();
    }
    if (rounded < -limit) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(rounded);
}
