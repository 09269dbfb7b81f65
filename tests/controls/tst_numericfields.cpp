/*
 * Checks the factory and lookup functions for the main window's numeric fields, and RoundValue,
 * which turns a double into a 64-bit integer. Qt Test fills each table from a slot ending in
 * _data, then runs the slot of the same base name once per row. The instance table drives
 * CreateNumericField and compares the object name, the bounds and the clamping with literal
 * expectations, so a change to a field's range has to be made here as well. The other tests cover
 * the value shown before the first assignment, the common settings and the array sizes.
 */
#include "controls/NumericFields.h"
#include "controls/uctUDText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vz4;

class TestNumericFields : public QObject
{
    Q_OBJECT

private slots:
    void instanceTable_data();
    void instanceTable();
    void minOneFieldShowsZeroUntilSet();
    void fieldSettings();
    void unknownNameHasNoRange();
    void roundValue_data();
    void roundValue();
};

void TestNumericFields::instanceTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    // The whole instance table of the main window; arrays at their first and last index.
    struct Row
    {
        // The bounds are double because Min and Max are compared as double, and QCOMPARE needs the
        // same type on both sides.
        const char *name;
        int index;
        double min;
        double max;
    };
    // An index of -1 stands for a single field. An array contributes its first and last index, so
    // uctSyozokuBNo with 75 elements appears with 0 and 74.
    const Row rows[] = {
        {"uctBougyodo", -1, 0, 800},
        {"uctMoney", -1, 0, 50000},
        {"uctFood", -1, 0, 50000},
        {"uctHeiryoku", -1, 0, 50000},
        {"uctBunkado", 0, 0, 200},
        {"uctBunkado", 9, 0, 200},
        {"uctSyozokuBNo", 0, 0, 500},
        {"uctSyozokuBNo", 74, 0, 500},
        {"uctSeizi", -1, 0, 255},
        {"uctSentou", -1, 0, 255},
        {"uctChibou", -1, 0, 255},
        {"uctKunkou", -1, 0, 255},
        {"uctChusei", -1, 0, 100},
        {"uctUrami", -1, 0, 80},
        {"uctSofu", -1, 0, 9999},
        {"uctChichi", -1, 0, 9999},
        {"uctManKaoCG", -1, 0, 9999},
        {"uctManXZahyo", -1, 0, 32767},
        {"uctManYZahyo", -1, 0, 32767},
        {"uctShikannen", -1, 0, 1500},
        {"uctSeinen", -1, 0, 1500},
        {"uctHohei", -1, 0, 5},
        {"uctKyuhei", -1, 0, 5},
        {"uctKiba", -1, 0, 5},
        {"uctSuigun", -1, 0, 5},
        {"uctTaikiBCityNo", -1, 0, 80},
        {"uctTaikiBTouzyouNen", -1, 0, 1500},
        {"uctKaoCG", -1, 0, 255},
        {"uctOttoManNo", -1, 0, 499},
        {"uctChichiNo", -1, 0, 9999},
        {"uctKettkonnen", -1, 0, 1500},
        {"uctChild", -1, 0, 255},
        {"uctKokuou", -1, 0, 499},
        {"uctHoyuCity", 0, 0, 80},
        {"uctHoyuCity", 79, 0, 80},
        {"uctYYYY", -1, 0, 1500},
        {"uctHeikaKougeki", -1, 1, 255},
        {"uctHeikaHenseiM", -1, 1, 255},
        {"uctHeikaKougekiCnt", -1, 1, 2},
        {"uctHeikaMove", -1, 1, 16},
    };
    for (const Row &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        // A single field keeps its plain name, while an array element gets its index in brackets:
        // uctBunkado with index 9 becomes "uctBunkado(9)". The same string serves as the row's
        // tag, which keeps the tags of two elements of one array apart.
        const QString objectName =
            row.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(row.index);
        QTest::newRow(qPrintable(objectName))
            << name << row.index << objectName << row.min << row.max;
    }
}

void TestNumericFields::instanceTable()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, objectName);
    QFETCH(double, min);
    QFETCH(double, max);

    // The page owns the field as its parent, so the field is destroyed with the page at the end of
    // each row.
    QWidget page;
    uctUDText *field = CreateNumericField(name, &page, index);
    QCOMPARE(field->parent(), &page);
    QCOMPARE(field->objectName(), objectName);
    QCOMPARE(field->Min(), min);
    QCOMPARE(field->Max(), max);
    QCOMPARE(page.findChild<uctUDText *>(objectName), field);

    // The range holds for edits.
    field->setValue(max + 1);
    QCOMPARE(field->value(), max);
    field->setValue(min - 1);
    QCOMPARE(field->value(), min);
}

void TestNumericFields::minOneFieldShowsZeroUntilSet()
{
    QWidget page;
    for (const char *name :
         {"uctHeikaKougeki", "uctHeikaHenseiM", "uctHeikaKougekiCnt", "uctHeikaMove"}) {
        // No index is passed, so the default argument creates a single field. The four fields stay
        // on the page together until it is destroyed.
        uctUDText *field = CreateNumericField(QString::fromLatin1(name), &page);
        QCOMPARE(field->Min(), 1.0);
        // A new field holds 0 although its Min is 1, because creating it does not clamp. Setting
        // the same 0 explicitly does clamp, and gives 1.
        QCOMPARE(field->value(), 0.0);
        QCOMPARE(field->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
                 QStringLiteral("0"));
        field->setValue(0);
        QCOMPARE(field->value(), 1.0);
    }
}

void TestNumericFields::fieldSettings()
{
    QWidget page;
    uctUDText *field = CreateNumericField(QStringLiteral("uctSeizi"), &page);
    QCOMPARE(field->Increment(), 1.0);
    QCOMPARE(field->Interval1(), 200);
    QCOMPARE(field->Interval2(), 20);
    QVERIFY(field->ForceNumeric());
    QVERIFY(!field->Locked());
    QVERIFY(field->SpinnerEnabled());
    QCOMPARE(field->BackColor(), QApplication::palette().color(QPalette::Active, QPalette::Base));
    QCOMPARE(field->ForeColor(), QApplication::palette().color(QPalette::Active, QPalette::Text));

    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    // The expected font depends on the machine: where the family is not installed, the field must
    // hold the application font instead.
    if (QFontDatabase::hasFamily(family)) {
        QCOMPARE(field->HeldFont().family(), family);
    } else {
        QCOMPARE(field->HeldFont(), QApplication::font());
    }
    QCOMPARE(field->findChild<QLineEdit *>(QStringLiteral("Text1"))->font(), field->HeldFont());
}

void TestNumericFields::unknownNameHasNoRange()
{
    QVERIFY(!NumericFieldRangeFor(QStringLiteral("uctNothing")).has_value());
    // The lookup takes the bare array name. The object name of an element, with its index in
    // brackets, finds nothing.
    QVERIFY(!NumericFieldRangeFor(QStringLiteral("uctBunkado(0)")).has_value());
    const std::optional<NumericFieldRange> array =
        NumericFieldRangeFor(QStringLiteral("uctHoyuCity"));
    QVERIFY(array.has_value());
    QCOMPARE(array->arraySize, 80);
    QCOMPARE(NumericFieldRangeFor(QStringLiteral("uctSyozokuBNo"))->arraySize, 75);
    QCOMPARE(NumericFieldRangeFor(QStringLiteral("uctBunkado"))->arraySize, 10);
    // An arraySize of 0 marks a single field, so it must not be read as an array without elements.
    QCOMPARE(NumericFieldRangeFor(QStringLiteral("uctKokuou"))->arraySize, 0);
}

void TestNumericFields::roundValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("integer") << 40000.0 << qint64(40000);
    QTest::newRow("below half") << 2.49 << qint64(2);
    QTest::newRow("above half") << 2.51 << qint64(3);
    // Exact halves go to the even neighbour: 2.5 falls to 2 and 3.5 rises to 4. Rounding halves
    // away from zero would fail here and in the rows for 0.5 and -2.5.
    QTest::newRow("half to even down") << 2.5 << qint64(2);
    QTest::newRow("half to even up") << 3.5 << qint64(4);
    QTest::newRow("half of one") << 0.5 << qint64(0);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("negative") << -2.6 << qint64(-3);
    // NaN and values outside the qint64 range cannot be converted by a plain cast, which is
    // undefined for them. NaN gives 0, and the two large values stop at the limits of the type.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    QTest::newRow("too large") << 1e300 << std::numeric_limits<qint64>::max();
    QTest::newRow("too small") << -1e300 << std::numeric_limits<qint64>::min();
}

void TestNumericFields::roundValue()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundValue(value), rounded);
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestNumericFields)
#include "tst_numericfields.moc"
