#include "ComboSelection.h"
#include "ValueLists.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class TestValueLists : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void listContents_data();
    void listContents();
    void captionsUseAsciiSignsAndKatakanaMiddleDot();
    void codesAreDistinct();
    void unknownComboHasNoList();

    void fillPutsEntriesWithCodesAndSelectsNothing();
    void fillRunsInFixedOrder();
    void fillHidesNamedCombosWhileFilling();
    void fillSkipsMissingCombos();

    void valueComboNeverInsertsTypedText();
    void typingOverTextDeselects();
    void selectCode_data();
    void selectCode();
    void selectCodeRestoresTypedOverText();
};

void TestValueLists::lookups_data()
{
    QTest::addColumn<bool>("culture");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");

    QTest::newRow("culture 0") << true << 0 << QStringLiteral("農耕");
    QTest::newRow("culture 6") << true << 6 << QStringLiteral("学術");
    QTest::newRow("culture 9") << true << 9 << QStringLiteral("工芸");
    QTest::newRow("culture 10") << true << 10 << QString();
    QTest::newRow("region 0") << false << 0 << QStringLiteral("日本");
    QTest::newRow("region 13") << false << 13 << QStringLiteral("イギリス");
    QTest::newRow("region 14") << false << 14 << QStringLiteral("太平洋");
    QTest::newRow("region 27") << false << 27 << QStringLiteral("西シベリア");
    QTest::newRow("region 28") << false << 28 << QStringLiteral("ドイツ");
    QTest::newRow("region 41") << false << 41 << QStringLiteral("カリマンタン島");
    QTest::newRow("region 42") << false << 42 << QStringLiteral("スマトラ島");
    QTest::newRow("region 53") << false << 53 << QStringLiteral("マリョルカ島");
    QTest::newRow("region 55") << false << 55 << QStringLiteral("シェラン島");
    QTest::newRow("region 56") << false << 56 << QString();
    QTest::newRow("region -1") << false << -1 << QString();
}

void TestValueLists::lookups()
{
    QFETCH(bool, culture);
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(culture ? CultureCategoryName(code) : DefaultRegionName(code), name);
}

void TestValueLists::listContents_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("cmbBunkakenBunka")
        << QStringLiteral("cmbBunkakenBunka")
        << QStringList{"日本",     "東アジア", "モンゴル", "東南・南アジア",
                       "イスラム", "東欧",     "西欧",     "未設定"}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("cmbBunkaken") << QStringLiteral("cmbBunkaken")
                                 << QStringList{"日本",     "東アジア",
                                                "モンゴル", "東南・南アジア",
                                                "イスラム", "東欧",
                                                "西欧"}
                                 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("cmbHeikaKeito") << QStringLiteral("cmbHeikaKeito")
                                   << QStringList{"歩兵系", "弓兵系", "騎兵系",       "弓騎兵",
                                                  "象兵",   "駱駝兵", "投石・火砲兵", "攻城塔"}
                                   << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("cmbMM") << QStringLiteral("cmbMM")
                           << QStringList{"新春", "春", "夏", "盛夏", "秋", "冬"}
                           << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("cmbKuchou") << QStringLiteral("cmbKuchou")
                               << QStringList{"口調-0", "口調-1", "口調-2", "口調-3",
                                              "口調-4", "口調-5", "口調-6", "口調-7"}
                               << QList<int>{0, 4, 8, 12, 16, 20, 24, 28};
    QTest::newRow("cmbZenaku") << QStringLiteral("cmbZenaku")
                               << QStringList{"善悪-0", "善悪-1", "善悪-2", "善悪-3"}
                               << QList<int>{0, 64, 128, 192};
    QTest::newRow("cmbYasinn") << QStringLiteral("cmbYasinn")
                               << QStringList{"野心-0", "野心-1", "野心-2", "野心-3"}
                               << QList<int>{0, 1, 2, 3};
    QTest::newRow("cmbMibunn") << QStringLiteral("cmbMibunn")
                               << QStringList{"0:なし", "1:待機", "2:現役",
                                              "3:放浪", "4:君主", "5:子供"}
                               << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("cmbGiri") << QStringLiteral("cmbGiri") << QStringList{"義理-低", "義理-高"}
                             << QList<int>{0, 128};

    QStringList lifeCaptions;
    QList<int> lifeCodes;
    for (int k = 0; k < 16; ++k) {
        lifeCaptions << QStringLiteral("寿命-%1").arg(k);
        lifeCodes << 8 * k;
    }
    QTest::newRow("cmbZyumyou") << QStringLiteral("cmbZyumyou") << lifeCaptions << lifeCodes;

    QTest::newRow("cmbBunkakeikou")
        << QStringLiteral("cmbBunkakeikou")
        << QStringList{"00:農耕", "01:牧畜", "02:武器", "03:戦術", "04:航海",
                       "05:建築", "06:学術", "07:芸術", "08:医術", "09:工芸"}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestValueLists::listContents()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, codes);

    const QList<ValueEntry> list = ValueListFor(combo);
    QStringList actualCaptions;
    QList<int> actualCodes;
    for (const ValueEntry &entry : list) {
        actualCaptions << entry.caption;
        actualCodes << entry.code;
    }
    QCOMPARE(actualCaptions, captions);
    QCOMPARE(actualCodes, codes);
}

void TestValueLists::captionsUseAsciiSignsAndKatakanaMiddleDot()
{
    const QList<ValueEntry> spheres = ValueListFor(QStringLiteral("cmbBunkakenBunka"));
    QCOMPARE(spheres.at(3).caption.at(2), QChar(0x30FB));
    const QList<ValueEntry> troops = ValueListFor(QStringLiteral("cmbHeikaKeito"));
    QCOMPARE(troops.at(6).caption.at(2), QChar(0x30FB));
    QCOMPARE(ValueListFor(QStringLiteral("cmbKuchou")).at(0).caption.at(2), QChar(u'-'));
    QCOMPARE(ValueListFor(QStringLiteral("cmbMibunn")).at(0).caption.at(1), QChar(u':'));
    QCOMPARE(ValueListFor(QStringLiteral("cmbChiiki")).at(0).caption.left(3),
             QStringLiteral("00:"));

    for (const QString &name : ValueListComboNames()) {
        for (const ValueEntry &entry : ValueListFor(name)) {
            for (const QChar c : entry.caption) {
                // No full-width digit, hyphen or colon sneaks into a caption.
                QVERIFY2(!(c.unicode() >= 0xFF10 && c.unicode() <= 0xFF1A) && c.unicode() != 0xFF0D,
                         qPrintable(name + QLatin1Char(' ') + entry.caption));
            }
        }
    }
}

void TestValueLists::codesAreDistinct()
{
    for (const QString &name : ValueListComboNames()) {
        const QList<ValueEntry> list = ValueListFor(name);
        QVERIFY2(!list.isEmpty(), qPrintable(name));
        QSet<int> codes;
        for (const ValueEntry &entry : list) {
            codes.insert(entry.code);
        }
        QCOMPARE(codes.size(), list.size());
    }
}

void TestValueLists::unknownComboHasNoList()
{
    QVERIFY(ValueListFor(QStringLiteral("cmbUnknown")).isEmpty());
    QVERIFY(ValueListFor(QString()).isEmpty());
}

namespace {

// Japanese text reaches a text box as the commit string of the input method.
void CommitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

// A stand-in for the main window: every combo box of the fill on pages nested inside it.
struct Window
{
    QWidget root;
    QWidget *page1 = new QWidget(&root);
    QWidget *page2 = new QWidget(page1);
    QHash<QString, QComboBox *> combos;

    explicit Window(const QStringList &names)
    {
        int i = 0;
        for (const QString &name : names) {
            combos.insert(name, CreateValueCombo(name, (i++ % 2) ? page1 : page2));
        }
    }
};

} // namespace

void TestValueLists::fillPutsEntriesWithCodesAndSelectsNothing()
{
    Window window(ValueListComboNames());
    // Leftovers from before must go, and a selection made before must not survive.
    QComboBox *giri = window.combos.value(QStringLiteral("cmbGiri"));
    AddEntry(giri, QStringLiteral("old"), 99);
    giri->setCurrentIndex(0);
    window.root.show();

    FillValueLists(&window.root);

    for (const QString &name : ValueListComboNames()) {
        QComboBox *combo = window.combos.value(name);
        const QList<ValueEntry> list = ValueListFor(name);
        QCOMPARE(combo->count(), list.size());
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(combo->itemText(i), list.at(i).caption);
            QCOMPARE(combo->itemData(i, Qt::UserRole), QVariant(list.at(i).code));
        }
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), QString());
        QVERIFY(!HasSelectedEntry(combo));
        QCOMPARE(SelectedCode(combo), std::nullopt);
    }

    QComboBox *regions = window.combos.value(QStringLiteral("cmbManChiiki"));
    QCOMPARE(regions->count(), 56);
    QCOMPARE(regions->itemText(0), QStringLiteral("00:日本"));
    QCOMPARE(regions->itemText(55), QStringLiteral("55:シェラン島"));
    QCOMPARE(window.combos.value(QStringLiteral("cmbChiiki"))->itemText(37),
             QStringLiteral("37:済州島"));
    QCOMPARE(window.combos.value(QStringLiteral("cmbZyumyou"))->itemData(15).toInt(), 120);
    QCOMPARE(window.combos.value(QStringLiteral("cmbZenaku"))->itemData(3).toInt(), 192);
    QCOMPARE(window.combos.value(QStringLiteral("cmbKuchou"))->itemData(7).toInt(), 28);
    QCOMPARE(window.combos.value(QStringLiteral("cmbBunkaken"))->findData(7), -1);
    QCOMPARE(window.combos.value(QStringLiteral("cmbBunkakenBunka"))->findData(7), 7);
}

void TestValueLists::fillRunsInFixedOrder()
{
    // Fill a window whose combo boxes were created in reverse order; record the order of the
    // first entry each one receives.
    QStringList reversed = ValueListComboNames();
    std::reverse(reversed.begin(), reversed.end());
    Window window(reversed);
    QStringList filled;
    for (auto it = window.combos.cbegin(); it != window.combos.cend(); ++it) {
        const QString name = it.key();
        connect(it.value()->model(), &QAbstractItemModel::rowsInserted, this,
                [&filled, name](const QModelIndex &, int first, int) {
                    if (first == 0) {
                        filled << name;
                    }
                });
    }

    FillValueLists(&window.root);

    QCOMPARE(filled, ValueListComboNames());
}

void TestValueLists::fillHidesNamedCombosWhileFilling()
{
    Window window(ValueListComboNames());
    // The generals' page keeps these two hidden.
    window.combos.value(QStringLiteral("cmbZenaku"))->hide();
    window.combos.value(QStringLiteral("cmbKuchou"))->hide();
    // A fixed list that was hidden before is shown after its fill.
    window.combos.value(QStringLiteral("cmbMM"))->hide();
    window.root.show();

    QHash<QString, bool> hiddenDuringFill;
    for (auto it = window.combos.cbegin(); it != window.combos.cend(); ++it) {
        QComboBox *combo = it.value();
        const QString name = it.key();
        connect(combo->model(), &QAbstractItemModel::rowsInserted, this,
                [&hiddenDuringFill, combo, name](const QModelIndex &, int first, int) {
                    if (first == 0) {
                        hiddenDuringFill.insert(name, combo->isHidden());
                    }
                });
    }

    FillValueLists(&window.root);

    const QSet<QString> keepVisibility = {QStringLiteral("cmbYasinn"), QStringLiteral("cmbZenaku"),
                                          QStringLiteral("cmbKuchou")};
    for (const QString &name : ValueListComboNames()) {
        QComboBox *combo = window.combos.value(name);
        QVERIFY2(hiddenDuringFill.contains(name), qPrintable(name));
        if (keepVisibility.contains(name)) {
            const bool hiddenBefore = name != QLatin1String("cmbYasinn");
            QCOMPARE(hiddenDuringFill.value(name), hiddenBefore);
            QCOMPARE(combo->isHidden(), hiddenBefore);
        } else {
            QVERIFY2(hiddenDuringFill.value(name), qPrintable(name));
            QVERIFY2(!combo->isHidden(), qPrintable(name));
        }
    }
}

void TestValueLists::fillSkipsMissingCombos()
{
    Window window({QStringLiteral("cmbGiri"), QStringLiteral("cmbHeikaKeito")});
    FillValueLists(&window.root);
    QCOMPARE(window.combos.value(QStringLiteral("cmbGiri"))->count(), 2);
    QCOMPARE(window.combos.value(QStringLiteral("cmbHeikaKeito"))->count(), 8);
    FillValueLists(nullptr);
}

void TestValueLists::valueComboNeverInsertsTypedText()
{
    QWidget root;
    QComboBox *combo = CreateValueCombo(QStringLiteral("cmbMM"), &root);
    QCOMPARE(combo->objectName(), QStringLiteral("cmbMM"));
    QVERIFY(combo->isEditable());
    FillCombo(combo, ValueListFor(QStringLiteral("cmbMM")));
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    combo->lineEdit()->setFocus();
    CommitText(combo->lineEdit(), QStringLiteral("梅雨"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->count(), 6);
    QCOMPARE(combo->currentText(), QStringLiteral("梅雨"));
    QVERIFY(!HasSelectedEntry(combo));
}

void TestValueLists::typingOverTextDeselects()
{
    QWidget root;
    QComboBox *combo = CreateValueCombo(QStringLiteral("cmbGiri"), &root);
    FillCombo(combo, ValueListFor(QStringLiteral("cmbGiri")));
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    QVERIFY(SelectCode(combo, 128));
    QVERIFY(HasSelectedEntry(combo));
    QCOMPARE(SelectedCode(combo), std::optional<int>(128));

    // Qt keeps the current index while the user types over the text.
    combo->lineEdit()->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("義理-"));
    QVERIFY(!HasSelectedEntry(combo));
    QCOMPARE(SelectedCode(combo), std::nullopt);

    // Typing the entry's text back makes it selected again.
    CommitText(combo->lineEdit(), QStringLiteral("高"));
    QVERIFY(HasSelectedEntry(combo));
    QCOMPARE(SelectedCode(combo), std::optional<int>(128));
}

void TestValueLists::selectCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("first") << 0 << true << 0 << QStringLiteral("善悪-0");
    QTest::newRow("last") << 192 << true << 3 << QStringLiteral("善悪-3");
    QTest::newRow("unknown") << 65 << false << -1 << QString();
    QTest::newRow("negative") << -1 << false << -1 << QString();
}

void TestValueLists::selectCode()
{
    QFETCH(int, code);
    QFETCH(bool, found);
    QFETCH(int, index);
    QFETCH(QString, text);

    QWidget root;
    QComboBox *combo = CreateValueCombo(QStringLiteral("cmbZenaku"), &root);
    FillCombo(combo, ValueListFor(QStringLiteral("cmbZenaku")));
    // A selection made before does not linger when the code is unknown.
    combo->setCurrentIndex(1);

    QCOMPARE(SelectCode(combo, code), found);
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(combo->currentText(), text);
    QCOMPARE(HasSelectedEntry(combo), found);
    QCOMPARE(SelectedCode(combo), found ? std::optional<int>(code) : std::nullopt);
}

void TestValueLists::selectCodeRestoresTypedOverText()
{
    QWidget root;
    QComboBox *combo = CreateValueCombo(QStringLiteral("cmbYasinn"), &root);
    FillCombo(combo, ValueListFor(QStringLiteral("cmbYasinn")));
    SelectCode(combo, 2);
    combo->setEditText(QStringLiteral("typed"));
    QVERIFY(!HasSelectedEntry(combo));

    QVERIFY(SelectCode(combo, 2));
    QCOMPARE(combo->currentText(), QStringLiteral("野心-2"));
    QVERIFY(HasSelectedEntry(combo));

    // Also when no entry carries the code, typed text does not stay behind.
    combo->setCurrentIndex(-1);
    combo->setEditText(QStringLiteral("typed"));
    QVERIFY(!SelectCode(combo, 77));
    QCOMPARE(combo->currentText(), QString());

    AddEntry(combo, QStringLiteral("野心-9"), 77);
    QCOMPARE(combo->count(), 5);
    QVERIFY(SelectCode(combo, 77));
    QCOMPARE(combo->currentIndex(), 4);
}

QTEST_MAIN(TestValueLists)
#include "tst_valuelists.moc"
