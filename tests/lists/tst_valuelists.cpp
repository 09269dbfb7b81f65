/*
 * Checks the fixed value lists, each a series of captions with integer codes, and the combo boxes
 * that show them. Data-driven slots compare the lookup functions and the lists with literal
 * tables, and the other slots fill real combo boxes and drive them with key and input-method
 * events. Expected captions are spelled out here and not taken from the code under test, so
 * changing a list means changing it in both places. Tests of the whole fill build a Window, set up
 * whatever must exist beforehand and then call fill(). The slots share no state, since each builds
 * its own widgets on the stack.
 */
#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace vz4;

namespace {

// The combo boxes of the fixed lists, in the order the start-up fills them.
QStringList FillOrder()
{
    // The tests loop over these names to reach every list, and a list left out here escapes the
    // caption, distinctness and fill checks. Each name must also be a key of Window::combos,
    // because a missing key yields a null pointer that the fill tests dereference. The order
    // itself is not compared with anything.
    return {
        QStringLiteral("cmbChiiki"),        QStringLiteral("cmbManChiiki"),
        QStringLiteral("cmbBunkakeikou"),   QStringLiteral("cmbGiri"),
        QStringLiteral("cmbZyumyou"),       QStringLiteral("cmbMibunn"),
        QStringLiteral("cmbYasinn"),        QStringLiteral("cmbMM"),
        QStringLiteral("cmbZenaku"),        QStringLiteral("cmbKuchou"),
        QStringLiteral("cmbBunkakenBunka"), QStringLiteral("cmbBunkaken"),
        QStringLiteral("cmbHeikaKeito"),
    };
}

// The origin-region lists before the first load.
QStringList OriginRegionCaptions()
{
    // The two-digit prefix, the position in the list and the code agree for all 56 entries:
    // "37:済州島" sits at index 37 and carries code 37. Both region combo boxes are checked against
    // this one list, so inserting an entry shifts everything after it.
    return {
        "00:日本",           "01:華北",           "02:華南",           "03:チベット",
        "04:蒙古",           "05:インド",         "06:中央アジア",     "07:西アジア",
        "08:エジプト",       "09:北アフリカ",     "10:バルカン",       "11:西ルーシ",
        "12:フランス",       "13:イギリス",       "14:太平洋",         "15:東シナ海",
        "16:南シナ海",       "17:ベンガル湾",     "18:東南アジア",     "19:アラビア海",
        "20:紅海",           "21:内海",           "22:東地中海",       "23:バルト海",
        "24:北海",           "25:大西洋",         "26:日本海",         "27:西シベリア",
        "28:ドイツ",         "29:イタリア",       "30:イベリア",       "31:朝鮮",
        "32:東ルーシ",       "33:トルキスタン",   "34:ペルシア",       "35:東シベリア",
        "36:スカンジナビア", "37:済州島",         "38:台湾島",         "39:海南島",
        "40:フィリピン諸島", "41:カリマンタン島", "42:スマトラ島",     "43:セイロン島",
        "44:アンダマン島",   "45:ソコトラ島",     "46:キプロス島",     "47:クレタ島",
        "48:エビア島",       "49:シチリア島",     "50:サルジニア島",   "51:コルシカ島",
        "52:ゴトランド島",   "53:マリョルカ島",   "54:アイルランド島", "55:シェラン島",
    };
}

// Japanese text reaches a text box as the commit string of the input method.
void CommitText(QWidget *widget, const QString &text)
{
    // sendEvent delivers synchronously and takes no ownership, so the event can live on the stack
    // and the text is in the widget when the function returns. The commit string goes in at the
    // cursor and replaces a selection if there is one.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

// A stand-in for the main window: every combo box of the fill on pages nested inside it.
struct Window
{
    // Root owns the pages and, through them, the combo boxes. It has to stay declared before the
    // page pointers, whose initialisers use its address.
    QWidget root;
    QWidget *page1 = new QWidget(&root);
    QWidget *page2 = new QWidget(page1);
    // Non-owning index by combo name. value() returns null for a name that is not a key.
    QHash<QString, QComboBox *> combos;

    Window()
    {
        // Alternates the parent so that the combo boxes sit at two nesting depths: the first list
        // (i = 0) goes to page2, the second (i = 1) to page1, and so on.
        int i = 0;
        for (FixedList list : kFixedLists) {
            combos.insert(FixedListComboName(list),
                          CreateFixedListCombo(list, (i++ % 2) ? page1 : page2));
        }
    }

    // The start-up fill: every page fills its own fixed lists.
    void fill()
    {
        for (FixedList list : kFixedLists) {
            FillFixedList(combos.value(FixedListComboName(list)), list);
        }
    }
};

} // namespace

class TestValueLists : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: a slot ending in _data is not run as a test but supplies the
    // rows for the slot without the suffix, which then runs once per row.
    void lookups_data();
    void lookups();
    void listContents_data();
    void listContents();
    void captionsUseAsciiSignsAndKatakanaMiddleDot();
    void codesAreDistinct();
    void unknownComboHasNoList();

    void fillClearsAndSelectsNothing();
    void fillHidesNamedCombosWhileFilling_data();
    void fillHidesNamedCombosWhileFilling();

    void valueComboNeverInsertsTypedText();
    void valueComboCompletesNothingAndDropsDownEveryEntry();
    void typingOverTextDeselects();
    void selectCode_data();
    void selectCode();
    void selectCodeRestoresTypedOverText();
};

void TestValueLists::lookups_data()
{
    // The flag picks the lookup function under test. The rows cover both ends of each range and
    // the first code beyond: 9 and 10 for cultures, 55 and 56 for regions, and -1 below zero. An
    // empty name stands for a code without an entry.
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
    // QString treats null and empty as equal, so a lookup may return either for an unknown code.
    QCOMPARE(culture ? CultureCategoryName(code) : DefaultRegionName(code), name);
}

void TestValueLists::listContents_data()
{
    // Captions and codes are parallel lists: the entry at one position in the first belongs to the
    // same position in the second, and both must have the same length.
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("cmbBunkakenBunka")
        << QStringLiteral("cmbBunkakenBunka")
        << QStringList{"日本",     "東アジア", "モンゴル", "東南・南アジア",
                       "イスラム", "東欧",     "西欧",     "未設定"}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // The same seven names and codes as cmbBunkakenBunka, but without its last entry, 未設定 with
    // code 7.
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
    // The codes here are not the row numbers: row k carries 4 * k, so 口調-7 has code 28. cmbZenaku
    // (64 * k) and cmbGiri (0 and 128) also have gaps, which is why selection has to go by code
    // and not by index.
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

    // Sixteen entries in steps of 8, from 寿命-0 with code 0 to 寿命-15 with code 120.
    QStringList lifeCaptions;
    QList<int> lifeCodes;
    for (int k = 0; k < 16; ++k) {
        lifeCaptions << QStringLiteral("寿命-%1").arg(k);
        lifeCodes << 8 * k;
    }
    QTest::newRow("cmbZyumyou") << QStringLiteral("cmbZyumyou") << lifeCaptions << lifeCodes;

    // Codes 0 to 55, one for each caption of OriginRegionCaptions() and equal to its two-digit
    // prefix.
    QList<int> regionCodes;
    for (int k = 0; k < 56; ++k) {
        regionCodes << k;
    }
    QTest::newRow("cmbChiiki") << QStringLiteral("cmbChiiki") << OriginRegionCaptions()
                               << regionCodes;
    QTest::newRow("cmbManChiiki") << QStringLiteral("cmbManChiiki") << OriginRegionCaptions()
                                  << regionCodes;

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

    // The list is checked on its own first, so a wrong table fails here before any widget is
    // involved. Splitting it into two plain lists lets QCOMPARE report the first index that
    // differs.
    const QList<ValueEntry> list = ValueListFor(combo);
    QStringList actualCaptions;
    QList<int> actualCodes;
    for (const ValueEntry &entry : list) {
        actualCaptions << entry.caption;
        actualCodes << entry.code;
    }
    QCOMPARE(actualCaptions, captions);
    QCOMPARE(actualCodes, codes);

    // The start-up fill puts exactly this list into the combo box of that name.
    Window window;
    window.fill();
    const QComboBox *box = window.combos.value(combo);
    // The count has to be compared as well, because the loop stops at the expected size and would
    // not notice surplus entries.
    QCOMPARE(box->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(box->itemText(i), captions.at(i));
        // Qt::UserRole is the default role of itemData() and findData(), so this is the same code
        // that the other tests read without naming a role.
        QCOMPARE(box->itemData(i, Qt::UserRole), QVariant(codes.at(i)));
    }
}

void TestValueLists::captionsUseAsciiSignsAndKatakanaMiddleDot()
{
    const QList<ValueEntry> spheres = ValueListFor(QStringLiteral("cmbBunkakenBunka"));
    // Index 2 of 東南・南アジア is the dot. It is pinned by code point because similar dots look alike in
    // an editor, and the same wrong character in both the list and the expected table would still
    // compare equal.
    QCOMPARE(spheres.at(3).caption.at(2), QChar(0x30FB));
    const QList<ValueEntry> troops = ValueListFor(QStringLiteral("cmbHeikaKeito"));
    QCOMPARE(troops.at(6).caption.at(2), QChar(0x30FB));
    QCOMPARE(ValueListFor(QStringLiteral("cmbKuchou")).at(0).caption.at(2), QChar(u'-'));
    QCOMPARE(ValueListFor(QStringLiteral("cmbMibunn")).at(0).caption.at(1), QChar(u':'));
    QCOMPARE(ValueListFor(QStringLiteral("cmbChiiki")).at(0).caption.left(3),
             QStringLiteral("00:"));

    for (const QString &name : FillOrder()) {
        for (const ValueEntry &entry : ValueListFor(name)) {
            // U+FF10 to U+FF19 are the full-width digits and U+FF1A right after them is the
            // full-width colon, so one range covers both. U+FF0D is the full-width hyphen.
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
    for (const QString &name : FillOrder()) {
        const QList<ValueEntry> list = ValueListFor(name);
        // Without this check an empty list would pass, as zero codes equal zero entries.
        QVERIFY2(!list.isEmpty(), qPrintable(name));
        // The set drops duplicates: codes 0, 4, 4 would leave two elements against three entries.
        // Codes must be distinct because a search such as findData() returns the first match,
        // leaving a second entry with that code unreachable.
        QSet<int> codes;
        for (const ValueEntry &entry : list) {
            codes.insert(entry.code);
        }
        QCOMPARE(codes.size(), list.size());
    }
}

void TestValueLists::unknownComboHasNoList()
{
    // An unknown name and a null name both give an empty list, not some default list.
    QVERIFY(ValueListFor(QStringLiteral("cmbUnknown")).isEmpty());
    QVERIFY(ValueListFor(QString()).isEmpty());
}

void TestValueLists::fillClearsAndSelectsNothing()
{
    Window window;
    // Leftovers from before must go, and a selection or typed text from before must not survive.
    QComboBox *giri = window.combos.value(QStringLiteral("cmbGiri"));
    // The combo box is still empty, so this entry lands at row 0 and can be selected there. Code
    // 99 belongs to neither cmbGiri entry, which lets the later search tell a leftover from a
    // filled row.
    AddEntry(giri, QStringLiteral("old"), 99);
    giri->setCurrentIndex(0);
    window.combos.value(QStringLiteral("cmbMM"))->setEditText(QStringLiteral("typed"));
    window.root.show();

    window.fill();

    // Two entries mean the fill replaced the content; appending to the old entry would give three.
    QCOMPARE(giri->count(), 2);
    QCOMPARE(giri->findData(99), -1);
    for (const QString &name : FillOrder()) {
        QComboBox *combo = window.combos.value(name);
        QVERIFY2(combo->count() > 0, qPrintable(name));
        // Qt makes the first row current when rows enter an empty combo box, so the fill has to
        // end with the selection cleared. Text is checked separately because an editable box can
        // hold text while its index is -1.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), QString());
        QVERIFY(!HasSelectedEntry(combo));
        QCOMPARE(SelectedCode(combo), std::nullopt);
    }

    QComboBox *regions = window.combos.value(QStringLiteral("cmbManChiiki"));
    QCOMPARE(regions->count(), 56);
    QCOMPARE(regions->itemText(0), QStringLiteral("00:日本"));
    QCOMPARE(regions->itemText(55), QStringLiteral("55:シェラン島"));
    QCOMPARE(window.combos.value(QStringLiteral("cmbChiiki"))->count(), 56);
    QCOMPARE(window.combos.value(QStringLiteral("cmbChiiki"))->itemText(37),
             QStringLiteral("37:済州島"));
    // Spot checks on codes that differ from their row: 15 * 8 = 120, 3 * 64 = 192 and 7 * 4 = 28.
    QCOMPARE(window.combos.value(QStringLiteral("cmbZyumyou"))->itemData(15).toInt(), 120);
    QCOMPARE(window.combos.value(QStringLiteral("cmbZenaku"))->itemData(3).toInt(), 192);
    QCOMPARE(window.combos.value(QStringLiteral("cmbKuchou"))->itemData(7).toInt(), 28);
    // Code 7 tells the two similar lists apart: it is absent here and sits at row 7 in
    // cmbBunkakenBunka.
    QCOMPARE(window.combos.value(QStringLiteral("cmbBunkaken"))->findData(7), -1);
    QCOMPARE(window.combos.value(QStringLiteral("cmbBunkakenBunka"))->findData(7), 7);
}

void TestValueLists::fillHidesNamedCombosWhileFilling_data()
{
    // Names the combo boxes hidden before the fill; the others start out shown.
    QTest::addColumn<QStringList>("hiddenBefore");

    // The generals' page keeps cmbZenaku and cmbKuchou hidden; a fixed list that was hidden
    // before is shown after its fill.
    QTest::newRow("generals page") << QStringList{
        QStringLiteral("cmbZenaku"), QStringLiteral("cmbKuchou"), QStringLiteral("cmbMM")};
    // Keeping the visibility also means a hidden cmbYasinn stays hidden and a shown cmbZenaku
    // is not hidden for the fill.
    QTest::newRow("yasinn hidden")
        << QStringList{QStringLiteral("cmbYasinn"), QStringLiteral("cmbHeikaKeito")};
}

void TestValueLists::fillHidesNamedCombosWhileFilling()
{
    QFETCH(QStringList, hiddenBefore);

    Window window;
    for (const QString &name : hiddenBefore) {
        // Hiding comes before root is shown. An explicitly hidden child stays hidden when its
        // parent appears, while the other children become visible with it.
        window.combos.value(name)->hide();
    }
    window.root.show();

    QHash<QString, bool> hiddenDuringFill;
    // The state in the middle of a fill is sampled from the rowsInserted signal of each model. The
    // connection belongs to the model in place now, so a fill that swapped in another model would
    // record nothing. isHidden() reports the widget's own state, whatever its parents do.
    for (auto it = window.combos.cbegin(); it != window.combos.cend(); ++it) {
        QComboBox *combo = it.value();
        const QString name = it.key();
        connect(combo->model(), &QAbstractItemModel::rowsInserted, this,
                [&hiddenDuringFill, combo, name](const QModelIndex &, int first, int) {
                    // Samples only when rows go in at the top, so entries appended one by one give
                    // a single sample, taken at the first.
                    if (first == 0) {
                        hiddenDuringFill.insert(name, combo->isHidden());
                    }
                });
    }

    window.fill();

    // These three keep their visibility throughout. The other ten must be hidden during the fill
    // and shown afterwards, whatever they were before.
    const QSet<QString> keepVisibility = {QStringLiteral("cmbYasinn"), QStringLiteral("cmbZenaku"),
                                          QStringLiteral("cmbKuchou")};
    for (const QString &name : FillOrder()) {
        QComboBox *combo = window.combos.value(name);
        // A missing sample would read as false from value() and pass for "not hidden", so its
        // presence is checked first.
        QVERIFY2(hiddenDuringFill.contains(name), qPrintable(name));
        if (keepVisibility.contains(name)) {
            const bool wasHidden = hiddenBefore.contains(name);
            // In the first data row cmbZenaku was hidden and must be hidden both during and after
            // the fill, while cmbYasinn was shown and must be shown at both moments.
            QCOMPARE(hiddenDuringFill.value(name), wasHidden);
            QCOMPARE(combo->isHidden(), wasHidden);
        } else {
            QVERIFY2(hiddenDuringFill.value(name), qPrintable(name));
            QVERIFY2(!combo->isHidden(), qPrintable(name));
        }
    }
}

void TestValueLists::valueComboNeverInsertsTypedText()
{
    QWidget root;
    QComboBox *combo = CreateValueCombo(QStringLiteral("cmbMM"), &root);
    QCOMPARE(combo->objectName(), QStringLiteral("cmbMM"));
    QVERIFY(combo->isEditable());
    FillCombo(combo, ValueListFor(QStringLiteral("cmbMM")));
    root.show();
    // The window has to be on screen before its line edit is given the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    combo->lineEdit()->setFocus();
    CommitText(combo->lineEdit(), QStringLiteral("梅雨"));
    // By default Return in an editable QComboBox adds the typed text as a new item. The count
    // staying at 6 shows that this combo box does not, while the text itself remains in the box
    // with no entry selected.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->count(), 6);
    QCOMPARE(combo->currentText(), QStringLiteral("梅雨"));
    QVERIFY(!HasSelectedEntry(combo));
}

void TestValueLists::valueComboCompletesNothingAndDropsDownEveryEntry()
{
    QWidget root;
    QComboBox *combo = CreateValueCombo(QStringLiteral("cmbMM"), &root);
    FillCombo(combo, ValueListFor(QStringLiteral("cmbMM")));
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // Qt gives an editable combo box a completer by default, so a null pointer means it was
    // removed on purpose.
    QVERIFY(combo->completer() == nullptr);

    // The first character of an entry stays as typed, with no entry completed inline.
    const QString typed = combo->itemText(2).left(1);
    combo->lineEdit()->setFocus();
    CommitText(combo->lineEdit(), typed);
    QCOMPARE(combo->currentText(), typed);
    QCOMPARE(combo->lineEdit()->selectedText(), QString());

    combo->showPopup();
    // The popup may take a few turns of the event loop to appear, so the check is retried instead
    // of made once.
    QTRY_VERIFY(combo->view()->isVisible());
    // The line edit still holds the typed character, and the popup must list all six entries
    // regardless.
    QCOMPARE(combo->view()->model()->rowCount(), combo->count());
    QCOMPARE(combo->count(), 6);
    combo->hidePopup();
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
    // setFocus() with its default reason selects no text, and the cursor stands at the end, so
    // Backspace removes just the last character: 義理-高 becomes 義理-. With everything selected it
    // would empty the box.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("義理-"));
    // The index is still 1 here, so an entry counts as selected only while the text matches it
    // too. Code that reads the index or its data directly would still get 128.
    QVERIFY(!HasSelectedEntry(combo));
    QCOMPARE(SelectedCode(combo), std::nullopt);

    // Typing the entry's text back makes it selected again.
    CommitText(combo->lineEdit(), QStringLiteral("高"));
    QVERIFY(HasSelectedEntry(combo));
    QCOMPARE(SelectedCode(combo), std::optional<int>(128));
}

void TestValueLists::selectCode_data()
{
    // The cmbZenaku codes are 0, 64, 128 and 192, so each row gives a code, whether it exists, and
    // the index and text expected after the call.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("first") << 0 << true << 0 << QStringLiteral("善悪-0");
    QTest::newRow("last") << 192 << true << 3 << QStringLiteral("善悪-3");
    // 65 lies just above the existing code 64 and must find nothing, which rules out rounding to a
    // nearby entry.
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

    // Row 1 with code 64 is current at this point. For an unknown code the call must return false
    // and also move the index to -1 and empty the text, so a caller is not left with the earlier
    // entry.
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
    // Changes only the text; the index stays at 2.
    combo->setEditText(QStringLiteral("typed"));
    QVERIFY(!HasSelectedEntry(combo));

    // The requested entry is already the current one, so the caption has to come back even though
    // the index does not change.
    QVERIFY(SelectCode(combo, 2));
    QCOMPARE(combo->currentText(), QStringLiteral("野心-2"));
    QVERIFY(HasSelectedEntry(combo));

    // Also when no entry carries the code, typed text does not stay behind.
    combo->setCurrentIndex(-1);
    combo->setEditText(QStringLiteral("typed"));
    // The index is already -1 here, so clearing the text must not depend on the index changing.
    QVERIFY(!SelectCode(combo, 77));
    QCOMPARE(combo->currentText(), QString());

    // The same code is found once an entry carries it, so the search covers what the combo box
    // holds now and not just the fixed list. The new entry follows the four existing ones, at
    // index 4.
    AddEntry(combo, QStringLiteral("野心-9"), 77);
    QCOMPARE(combo->count(), 5);
    QVERIFY(SelectCode(combo, 77));
    QCOMPARE(combo->currentIndex(), 4);
}

// With Qt Widgets in use this main() creates a QApplication, which must exist before a slot builds
// a widget. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestValueLists)
#include "tst_valuelists.moc"
