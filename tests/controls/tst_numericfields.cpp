#include "NumericFields.h"
#include "uctUDText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <limits>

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

    QTest::newRow("uctBougyodo") << "uctBougyodo" << -1 << "uctBougyodo" << 0.0 << 800.0;
    QTest::newRow("uctMoney") << "uctMoney" << -1 << "uctMoney" << 0.0 << 50000.0;
    QTest::newRow("uctBunkado(0)") << "uctBunkado" << 0 << "uctBunkado(0)" << 0.0 << 200.0;
    QTest::newRow("uctBunkado(9)") << "uctBunkado" << 9 << "uctBunkado(9)" << 0.0 << 200.0;
    QTest::newRow("uctSyozokuBNo(74)")
        << "uctSyozokuBNo" << 74 << "uctSyozokuBNo(74)" << 0.0 << 500.0;
    QTest::newRow("uctUrami") << "uctUrami" << -1 << "uctUrami" << 0.0 << 80.0;
    QTest::newRow("uctManXZahyo") << "uctManXZahyo" << -1 << "uctManXZahyo" << 0.0 << 32767.0;
    QTest::newRow("uctSuigun") << "uctSuigun" << -1 << "uctSuigun" << 0.0 << 5.0;
    QTest::newRow("uctTaikiBCityNo") << "uctTaikiBCityNo" << -1 << "uctTaikiBCityNo" << 0.0 << 80.0;
    QTest::newRow("uctOttoManNo") << "uctOttoManNo" << -1 << "uctOttoManNo" << 0.0 << 499.0;
    QTest::newRow("uctHoyuCity(79)") << "uctHoyuCity" << 79 << "uctHoyuCity(79)" << 0.0 << 80.0;
    QTest::newRow("uctYYYY") << "uctYYYY" << -1 << "uctYYYY" << 0.0 << 1500.0;
    QTest::newRow("uctHeikaKougekiCnt")
        << "uctHeikaKougekiCnt" << -1 << "uctHeikaKougekiCnt" << 1.0 << 2.0;
    QTest::newRow("uctHeikaMove") << "uctHeikaMove" << -1 << "uctHeikaMove" << 1.0 << 16.0;
}

void TestNumericFields::instanceTable()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, objectName);
    QFETCH(double, min);
    QFETCH(double, max);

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
        uctUDText *field = CreateNumericField(QString::fromLatin1(name), &page);
        QCOMPARE(field->Min(), 1.0);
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
    QVERIFY(!NumericFieldRangeFor(QStringLiteral("uctBunkado(0)")).has_value());
    const std::optional<NumericFieldRange> array =
        NumericFieldRangeFor(QStringLiteral("uctHoyuCity"));
    QVERIFY(array.has_value());
    QCOMPARE(array->arraySize, 80);
    QCOMPARE(NumericFieldRangeFor(QStringLiteral("uctSyozokuBNo"))->arraySize, 75);
    QCOMPARE(NumericFieldRangeFor(QStringLiteral("uctBunkado"))->arraySize, 10);
    QCOMPARE(NumericFieldRangeFor(QStringLiteral("uctKokuou"))->arraySize, 0);
}

void TestNumericFields::roundValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("integer") << 40000.0 << qint64(40000);
    QTest::newRow("below half") << 2.49 << qint64(2);
    QTest::newRow("above half") << 2.51 << qint64(3);
    QTest::newRow("half to even down") << 2.5 << qint64(2);
    QTest::newRow("half to even up") << 3.5 << qint64(4);
    QTest::newRow("half of one") << 0.5 << qint64(0);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("negative") << -2.6 << qint64(-3);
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

QTEST_MAIN(TestNumericFields)
#include "tst_numericfields.moc"
