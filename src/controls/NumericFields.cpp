/*
 * Builds the main window's numeric fields and answers questions about them by name. Lookups walk
 * one table of entry pointers, comparing control names; creation takes the range found there,
 * fills a set of saved properties and hands it to the new control in one call. The object name
 * given at creation is what later leads back from a control to its field.
 */
#include "NumericFields.h"

#include "controls/uctUDText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

#include <cmath>
#include <limits>

namespace vz4 {

namespace {

// An entry must be listed here as well as declared in the header: both lookups search only this
// table, and creating a field from an unlisted entry trips the assertion.
constexpr const NumericFieldEntry *kInstances[] = {
    &Uct::Bougyodo,
    &Uct::Money,
    &Uct::Food,
    &Uct::Heiryoku,
    &Uct::Bunkado,
    &Uct::SyozokuBNo,
    &Uct::Seizi,
    &Uct::Sentou,
    &Uct::Chibou,
    &Uct::Kunkou,
    &Uct::Chusei,
    &Uct::Urami,
    &Uct::Sofu,
    &Uct::Chichi,
    &Uct::ManKaoCG,
    &Uct::ManXZahyo,
    &Uct::ManYZahyo,
    &Uct::Shikannen,
    &Uct::Seinen,
    &Uct::Hohei,
    &Uct::Kyuhei,
    &Uct::Kiba,
    &Uct::Suigun,
    &Uct::TaikiBCityNo,
    &Uct::TaikiBTouzyouNen,
    &Uct::KaoCG,
    &Uct::OttoManNo,
    &Uct::ChichiNo,
    &Uct::Kettkonnen,
    &Uct::Child,
    &Uct::Kokuou,
    &Uct::HoyuCity,
    &Uct::YYYY,
    &Uct::HeikaKougeki,
    &Uct::HeikaHenseiM,
    &Uct::HeikaKougekiCnt,
    &Uct::HeikaMove,
};

QFont FieldFont()
{
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    // Asking the font database resolves the family through the system's font
    // configuration each time, which costs more than the rest of a field; the
    // installed families do not change while the program runs.
    static const bool installed = QFontDatabase::hasFamily(family);
    if (!installed) {
        return QApplication::font();
    }
    QFont font(family);
    font.setPointSizeF(8.7652);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

// Compares the whole name, so "uctBunkado(3)" finds nothing here; the caller passes the name
// without its index.
std::optional<NumericFieldRange> NumericFieldRangeFor(const QString &controlName)
{
    for (const NumericFieldEntry *entry : kInstances) {
        if (controlName == QLatin1String(entry->name)) {
            return entry->range;
        }
    }
    return std::nullopt;
}

std::optional<FieldId> NumericFieldOf(const QString &objectName)
{
    // An element of an array of fields, "uctBunkado(3)", shows the array's field.
    const qsizetype paren = objectName.indexOf(QLatin1Char('('));
    // For "uctBunkado(3)" the parenthesis is at position 10, and left(10) gives "uctBunkado".
    const QString controlName = paren < 0 ? objectName : objectName.left(paren);
    for (const NumericFieldEntry *entry : kInstances) {
        if (controlName == QLatin1String(entry->name)) {
            return entry->field;
        }
    }
    return std::nullopt;
}

uctUDText *CreateNumericField(const QString &controlName, QWidget *parent, int index)
{
    const std::optional<NumericFieldRange> range = NumericFieldRangeFor(controlName);
    Q_ASSERT_X(range.has_value(), "CreateNumericField", "unknown numeric field");
    // An unknown name passes this check, having been reported by the one above. An array size of 0
    // marks a single field, which must come with a negative index.
    Q_ASSERT_X(!range ||
                   (range->arraySize > 0 ? index >= 0 && index < range->arraySize : index < 0),
               "CreateNumericField", "index does not fit the field");

    auto *field = new uctUDText(parent);
    field->setObjectName(index >= 0 ? QStringLiteral("%1(%2)").arg(controlName).arg(index)
                                    : controlName);

    uctUDText::SavedProperties saved;
    // Assertions are compiled out of release builds, so an unknown name can get this far and must
    // not be dereferenced.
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
    // Must come first: NaN fails both comparisons below and would reach the cast, whose result is
    // then undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit) {
        return std::numeric_limits<qint64>::max();
    }
    // Strictly less, unlike the upper test, because -2^63 itself is a valid qint64 while 2^63 is
    // one too many.
    if (rounded < -limit) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(rounded);
}

QString RangeCaption(const NumericFieldEntry &entry)
{
    return QStringLiteral("(%1-%2)").arg(entry.range.min).arg(entry.range.max);
}

// Passes only the name on, so the range comes from the table lookup again and not from the entry
// given.
uctUDText *CreateNumericField(const NumericFieldEntry &entry, QWidget *parent, int index)
{
    return CreateNumericField(QString::fromLatin1(entry.name), parent, index);
}

} // namespace vz4
