/*
 * Checks that the window can be used by keyboard and that its fields carry names. One test presses
 * Tab through a group of controls and compares the stops with the expected order; the other checks
 * that a label is tied to its field and that the field has the right accessible name. Both take
 * their cases from data rows of object names, so a renamed control needs its row changed too.
 */
#include "helper_pagewindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

using namespace vz4;

class TestFormOrder : public QObject
{
    Q_OBJECT

private slots:
    void tabFollowsThePage_data();
    void tabFollowsThePage();
    void labelsNameTheirFields_data();
    void labelsNameTheirFields();
};

// The first name in order receives the focus directly and the others must be reached by Tab, so a
// row lists every stop between its two ends. Each row ends at a ckWrite box.
void TestFormOrder::tabFollowsThePage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("regions") << 3 << QStringList{"lstBunkaken",      "txtBunkakenNo",
                                                 "txtBunkakenName",  "cmdBunkakenChange",
                                                 "cmbBunkakenBunka", "ckWrite(6)"};
    QTest::newRow("troop types") << 3 << QStringList{"lstHeika",           "txtHeikaName",
                                                     "cmbHenseiChange",    "uctHeikaKougeki",
                                                     "uctHeikaKougekiCnt", "uctHeikaMove",
                                                     "uctHeikaHenseiM",    "cmbHeikaKeito",
                                                     "ckWrite(7)"};
    // The eight play countries from 1国目 to 8国目, the left column first.
    QStringList playCountries;
    for (int j = 0; j < 8; ++j) {
        playCountries << QStringLiteral("cmbPlayCountry(%1)").arg(j);
    }
    playCountries << QStringLiteral("ckWrite(3)");
    QTest::newRow("play countries") << 2 << playCountries;
    // The filter box comes before its list; the names beside numbers take no stop.
    QTest::newRow("standby") << 3
                             << QStringList{"txtTaikiBFilter", "lstTaikiB", "uctTaikiBTouzyouNen",
                                            "uctTaikiBCityNo", "ckWrite(8)"};
}

// Walks one row's controls with real key presses and records where the focus lands.
void TestFormOrder::tabFollowsThePage()
{
    QFETCH(int, tab);
    QFETCH(QStringList, order);
    PageWindow w;
    w.start(Sample::makeSample(Sample::Edition::Pk));
    w.window()->activateWindow();
    // Key presses go to the application's focus widget, which exists only while one of its windows
    // is active.
    QVERIFY(QTest::qWaitForWindowActive(w.window()));
    // The tab has to be open first, since a control on a hidden tab cannot take the focus.
    w.openTab(tab);

    w.find<QWidget>(order.first())->setFocus(Qt::TabFocusReason);
    // Starts from the control that really has the focus, so a first control that refused it shows
    // up in the comparison.
    QStringList visited{FocusedControl()};
    // Starts at 1 because the first stop is already recorded: six names take five presses.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << FocusedControl();
    }
    // The whole list is compared, so one extra or missing stop also shows in the places after it.
    QCOMPARE(visited, order);
}

void TestFormOrder::labelsNameTheirFields_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");

    QTest::newRow("troop attack") << "lblHeikaKougeki"
                                  << "uctHeikaKougeki" << QStringLiteral("攻撃力");
    QTest::newRow("troop category") << "lblHeikaKeito"
                                    << "cmbHeikaKeito" << QStringLiteral("兵科系統");
    QTest::newRow("region name") << "lblBunkakenName"
                                 << "txtBunkakenName" << QStringLiteral("地域名");
    QTest::newRow("king") << "lblKokuou"
                          << "uctKokuou" << QStringLiteral("国王No");
    QTest::newRow("city money") << "lblMoney"
                                << "uctMoney" << QStringLiteral("金銭");
    QTest::newRow("birth year") << "lblSeinen"
                                << "uctSeinen" << QStringLiteral("生年");
    QTest::newRow("location") << "lblSyozai"
                              << "cmbSyozai" << QStringLiteral("所在地");
    // A name beside a field is no caption of the field after it.
    QTest::newRow("father beside grandfather") << "lblChichi"
                                               << "uctChichi" << QStringLiteral("父親");
    QTest::newRow("husband's father") << "lblChichiNo"
                                      << "uctChichiNo" << QStringLiteral("父将軍No");
    // A list's caption names the list, not the filter box above it.
    QTest::newRow("city list") << "lblCity"
                               << "lstCity" << QStringLiteral("都市情報");
}

// Checks the two links separately: the label's buddy must be the field, and the field's accessible
// name must be the expected text.
void TestFormOrder::labelsNameTheirFields()
{
    QFETCH(QString, label);
    QFETCH(QString, field);
    QFETCH(QString, name);
    PageWindow w;
    w.start(Sample::makeSample(Sample::Edition::Plain));

    auto *l = w.find<QLabel>(label);
    auto *f = w.find<QWidget>(field);
    QCOMPARE(l->buddy(), f);
    QCOMPARE(f->accessibleName(), name);
    // A record list is named after its frame.
    QCOMPARE(w.find<QListWidget>(QStringLiteral("lstHeika"))->accessibleName(),
             QStringLiteral("兵科"));
}

QTEST_MAIN(TestFormOrder)
#include "tst_formorder.moc"
