/*
 * The tests drive the general page through a real window. Each test builds a sample file in
 * memory, mostly patches some bytes of it, hands it to start(), then works the controls by object
 * name and compares what they show, or the bytes of the file after a store. Patches have to come
 * before start(), since the window is loaded from the sample there. Edits sit in the controls
 * until another entry is selected, a rename is made or a store runs, and they reach the file with
 * the store. The helpers at the top turn a general's number into byte offsets and build the
 * expected lists.
 */
#include "helper_pagewindow.h"
#include "pages/JapaneseOrder.h"

#include "controls/uctUDText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vz4;

// QtTest keeps the values of data columns as QVariant, so addColumn and QFETCH need the edition
// known as a metatype. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// The label of the entry that stands for the first free slot. It is no name from the sample, so
// generalNames does not hold it.
const QString kPlaceholder = QStringLiteral("＊＊未設定＊＊");
// The message of a refused rename, for the general's own name as well as for another's.
const QString kUsed = QStringLiteral("その名前は既に使われています。");

// The sample names generals 0 to 299, then 350, 420 and 499; 300 is the first free slot.
constexpr int kFirstFree = 300;

// Gives the offset of the first byte of the name, not the start of the record: fields lie at -4
// and -2 before it. The other offsets in these tests, such as +36 or +50, count from here.
qint64 generalPos(const Sample::Layout &l, int general)
{
    // The number is widened before the multiplication, so the product is computed in 64 bits.
    return l.generalBase + qint64(general) * l.generalStride;
}

// Bytes of general's record that a store writes: -4 to +50 (+52 in the PK
// edition), but not +47 and +48.
bool inWrittenFields(const Sample::Layout &l, int general, qint64 offset)
{
    // The offset is taken relative to one general, so bytes of the neighbours fall outside -4 to
    // last and count as stray changes.
    const qint64 rel = offset - generalPos(l, general);
    const int last = l.edition == Sample::Edition::Pk ? 52 : 50;
    return rel >= -4 && rel <= last && rel != 47 && rel != 48;
}

// Names general in the sample's bytes, as the game would have.
void nameGeneral(Sample::SampleFile &s, int general, const QString &name)
{
    // Bytes and generalNames are changed together, because the tests take their expected labels
    // from generalNames while the page reads the bytes. The other fields of the record keep their
    // values.
    Sample::putName(s.bytes, generalPos(s.layout, general), name);
    s.generalNames[general] = name;
}

// A first name byte of 0 makes the slot free. The rest of the old name stays in the bytes behind
// it, and the empty string in generalNames marks the slot free for the tests.
void unnameGeneral(Sample::SampleFile &s, int general)
{
    Sample::putU8(s.bytes, generalPos(s.layout, general), 0);
    s.generalNames[general] = QString();
}

// Returns the labels from top to bottom, so comparing two results checks the order as well as the
// content.
QStringList texts(const QListWidget *list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row) {
        all << list->item(row)->text();
    }
    return all;
}

// The texts in the lists' Japanese order (its rules: tst_citypage).
QStringList japaneseOrder(QStringList all)
{
    // The sort is stable: labels that compare equal keep the order they came in. Callers that
    // collect names by number therefore get equal names by number.
    std::stable_sort(all.begin(), all.end(), JapaneseOrder::before);
    return all;
}

} // namespace

// QtTest runs the private slots as tests and calls a slot with the suffix _data first to fill the
// rows of its namesake. The window in m_w is shared, so a test begins with start() and does not
// depend on what an earlier test left behind.
class TestGeneralPage : public QObject
{
    Q_OBJECT

private slots:
    void pageHoldsEveryControl();
    void listsByNameThenByNumber_data() { addEditions(); }
    void listsByNameThenByNumber();
    void placeholderFollowsTheNamedSlots();
    void singleEntryShowsNothing();
    void sortOrderReloadsEveryPage();
    void showsTheGeneralAndItsLists();
    void viewingAndStoringChangesNothing_data() { addEditions(); }
    void viewingAndStoringChangesNothing();
    void renameRules();
    void renameWithNumberedLabelsPastFreeSlots();
    void sameNameShowsTheLowerNumber();
    void placeholderStoredAsCopy_data() { addEditions(); }
    void placeholderStoredAsCopy();
    void packedTraits_data();
    void packedTraits();
    void battleSkillsKeepTheirUpperBits_data();
    void battleSkillsKeepTheirUpperBits();
    void storedNumbers_data();
    void storedNumbers();
    void unknownCodesSurvive();

private:
    PageWindow &start(const Sample::SampleFile &sample);
    // Selects the entry of lstMan with that text; false when there is none.
    bool select(const QString &text) const;
    QListWidget *list() const { return m_w->find<QListWidget>(QStringLiteral("lstMan")); }
    QString text(const QString &box) const { return m_w->find<QLineEdit>(box)->text(); }
    QComboBox *combo(const QString &name) const { return m_w->find<QComboBox>(name); }
    QCheckBox *skill(int k) const
    {
        // k runs from 0 to 11: 0 to 5 are the domestic skills, 6 to 11 the battle skills. The
        // brackets are part of the object name.
        return m_w->find<QCheckBox>(QStringLiteral("ckGinou(%1)").arg(k));
    }
    uctUDText *field(const QString &name) const { return m_w->find<uctUDText>(name); }

    std::unique_ptr<PageWindow> m_w;
};

PageWindow &TestGeneralPage::start(const Sample::SampleFile &sample)
{
    // Assigning the new window destroys the one before it, so widget pointers kept from before a
    // call to start() are no longer valid after it.
    m_w = std::make_unique<PageWindow>();
    m_w->start(sample);
    return *m_w;
}

// The whole label has to match. After a click on cmdManSort the caller must pass the number too,
// as in "042:" and the name. With equal labels the first one found is taken.
bool TestGeneralPage::select(const QString &text) const
{
    const QList<QListWidgetItem *> found = list()->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        return false;
    }
    // Changing the current entry is what makes the page commit the general shown so far and show
    // the new one. Selecting the entry that is current already changes nothing.
    list()->setCurrentItem(found.first());
    return true;
}

void TestGeneralPage::pageHoldsEveryControl()
{
    start(Sample::makeSample(Sample::Edition::Plain));
    auto *frame = m_w->find<QGroupBox>(QStringLiteral("fraMan"));
    QCOMPARE(frame->title(), QStringLiteral("武将情報"));
    auto *tabs = m_w->find<QTabWidget>(QStringLiteral("stbForm"));
    // The frame may lie at any depth inside the second tab, since isAncestorOf also accepts
    // indirect children.
    QVERIFY(tabs->widget(1)->isAncestorOf(frame));
    QStringList names = {
        QStringLiteral("lstMan"),        QStringLiteral("cmdManSort"),
        QStringLiteral("cmdNameChange"), QStringLiteral("txtManNo"),
        QStringLiteral("txtManName"),    QStringLiteral("txtNameIndex"),
        QStringLiteral("ckWrite(1)"),    QStringLiteral("cmbManChiiki"),
        QStringLiteral("cmbSyozai"),     QStringLiteral("cmbGiri"),
        QStringLiteral("cmbZyumyou"),    QStringLiteral("cmbMibunn"),
        QStringLiteral("cmbYasinn"),     QStringLiteral("cmbZenaku"),
        QStringLiteral("cmbKuchou"),     QStringLiteral("ckMuko"),
    };
    for (const char *f :
         {"uctManKaoCG", "uctManXZahyo", "uctManYZahyo", "uctSofu", "uctChichi", "uctUrami",
          "uctSeinen", "uctShikannen", "uctSeizi", "uctSentou", "uctChibou", "uctChusei",
          "uctKunkou", "uctHohei", "uctKyuhei", "uctKiba", "uctSuigun"}) {
        names << QString::fromLatin1(f);
    }
    for (const QString &name : names) {
        QVERIFY2(frame->isAncestorOf(m_w->find<QWidget>(name)), qPrintable(name));
    }
    QStringList labels;
    // findChildren searches all levels, so labels inside the nested group boxes are collected too.
    for (const QLabel *label : frame->findChildren<QLabel *>()) {
        labels << label->text();
    }
    for (const char *label :
         {"名前",     "将軍No",  "顔グラ",   "出身地域", "所在地", "所在座標", "祖父", "父親",
          "恨み国No", "生年",    "仕官年",   "政治",     "戦闘",   "知謀",     "忠誠", "勲功",
          "歩兵",     "弓兵",    "騎馬",     "水軍",     "義理",   "寿命",     "身分", "野心",
          "(0-100)",  "(0-255)", "(0-9999)", "(0-80)",   "(0-5)"}) {
        QVERIFY2(labels.contains(QString::fromUtf8(label)), label);
    }
    QCOMPARE(m_w->find<QPushButton>(QStringLiteral("cmdManSort"))->text(),
             QStringLiteral("ソート順"));
    QCOMPARE(m_w->find<QPushButton>(QStringLiteral("cmdNameChange"))->text(),
             QStringLiteral("名前変更"));
    QCOMPARE(m_w->find<QCheckBox>(QStringLiteral("ckMuko"))->text(), QStringLiteral("婿将軍"));
    // The number is for display, so its box is disabled. The hidden txtNameIndex also holds the
    // number of the general shown, and most tests read it to learn which one that is.
    QVERIFY(!m_w->find<QLineEdit>(QStringLiteral("txtManNo"))->isEnabled());
    // isHidden() tells the widget's own state, while isVisible() also depends on the widgets
    // around it being shown.
    QVERIFY(m_w->find<QLineEdit>(QStringLiteral("txtNameIndex"))->isHidden());
    // Morality and tone pass through hidden combos; every combo is an editable drop-down.
    QVERIFY(combo(QStringLiteral("cmbZenaku"))->isHidden());
    QVERIFY(combo(QStringLiteral("cmbKuchou"))->isHidden());
    QVERIFY(!combo(QStringLiteral("cmbYasinn"))->isHidden());
    for (QComboBox *c : frame->findChildren<QComboBox *>()) {
        QVERIFY2(c->isEditable(), qPrintable(c->objectName()));
    }
    // The skills in their two frames.
    const QStringList captions = {"農業", "商業", "建設", "文化", "外交", "登用",
                                  "機動", "突撃", "連射", "火攻", "城攻", "伏兵"};
    // The order of the captions ties the index of a box to its skill. The bit tests below rely on
    // it: box 8 is 連射 and box 11 is 伏兵.
    for (int k = 0; k < 12; ++k) {
        QCOMPARE(skill(k)->text(), captions.at(k));
        // The cast gives null when the parent is no group box, so the check comes before its title
        // is read.
        auto *box = qobject_cast<QGroupBox *>(skill(k)->parentWidget());
        QVERIFY(box);
        QCOMPARE(box->title(), k < 6 ? QStringLiteral("内政技能") : QStringLiteral("戦闘技能"));
    }
    QCOMPARE(qobject_cast<QGroupBox *>(field(QStringLiteral("uctSuigun"))->parentWidget())->title(),
             QStringLiteral("兵科適正"));
}

void TestGeneralPage::listsByNameThenByNumber()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    start(sample);

    // By name, in Japanese order, with the placeholder for the first free slot.
    QStringList expected;
    // Names are collected by number with the free slots left out, then the placeholder is added
    // and sorted in like a name.
    for (const QString &name : sample.generalNames) {
        if (!name.isEmpty()) {
            expected << name;
        }
    }
    expected << kPlaceholder;
    expected = japaneseOrder(expected);
    QCOMPARE(texts(list()), expected);
    // The first entry is shown.
    QCOMPARE(list()->currentRow(), 0);
    // The placeholder has to be told apart here, since indexOf would return -1 for it.
    const int first = expected.first() == kPlaceholder
                          ? kFirstFree
                          : int(sample.generalNames.indexOf(expected.first()));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QString::number(first));
    QCOMPARE(text(QStringLiteral("txtManName")), expected.first());

    // "ソート順": every entry numbered, by number; the form lasts across loads.
    m_w->click(QStringLiteral("cmdManSort"));
    const QStringList numbered = texts(list());
    QCOMPARE(numbered.size(), expected.size());
    // Numbers have three digits with leading zeros. Up to 300 the row equals the number, as 0 to
    // 299 are all named and 300 is the placeholder. Behind it the rows skip the free slots, so the
    // last row is 499 although the list is far shorter.
    QCOMPARE(numbered.at(0), QStringLiteral("000:") + sample.generalNames.at(0));
    QCOMPARE(numbered.at(12), QStringLiteral("012:") + sample.generalNames.at(12));
    QCOMPARE(numbered.at(kFirstFree), QStringLiteral("300:") + kPlaceholder);
    QCOMPARE(numbered.last(), QStringLiteral("499:") + sample.generalNames.at(499));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("0"));
    // A fresh read of the file must keep the chosen form of the list instead of going back to
    // plain names.
    m_w->click(QStringLiteral("cmdRead"));
    QCOMPARE(texts(list()), numbered);
    QVERIFY(m_w->prompts().messages.isEmpty());

    // The button switches between two forms, so a second click brings back the list by name.
    m_w->click(QStringLiteral("cmdManSort"));
    QCOMPARE(texts(list()), expected);
}

void TestGeneralPage::placeholderFollowsTheNamedSlots()
{
    // Generals 0 to 349 named, the rest free: 351 entries, the placeholder is general 350.
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    // Slots 300 to 349 are filled and the three stray generals freed, which leaves one unbroken
    // run of 350 names. The list then has 350 + 1 entries, although 150 slots are free.
    for (int g = kFirstFree; g < 350; ++g) {
        nameGeneral(sample, g, QStringLiteral("新武将%1").arg(g));
    }
    for (int g : {350, 420, 499}) {
        unnameGeneral(sample, g);
    }
    start(sample);
    QCOMPARE(list()->count(), 351);
    QVERIFY(select(kPlaceholder));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("350"));
    QCOMPARE(text(QStringLiteral("txtManNo")), QStringLiteral("350"));
    m_w->click(QStringLiteral("cmdManSort"));
    QCOMPARE(list()->count(), 351);
    // With no gap before the placeholder, its row equals its number.
    QCOMPARE(list()->item(350)->text(), QStringLiteral("350:") + kPlaceholder);
}

void TestGeneralPage::singleEntryShowsNothing()
{
    // No general named: the placeholder alone is listed, and a list of one entry is
    // not selected by the load.
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    // Freeing the slots in the bytes alone is enough here, because the expected list does not use
    // generalNames.
    for (int g = 0; g < 500; ++g) {
        Sample::putU8(sample.bytes, generalPos(sample.layout, g), 0);
    }
    start(sample);
    QCOMPARE(texts(list()), QStringList{kPlaceholder});
    QCOMPARE(list()->currentRow(), -1);
    // With no entry selected the index box holds -1, the same value as the current row, and no
    // general's number.
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("-1"));
    QCOMPARE(m_w->prompts().messages,
             QStringList{QStringLiteral("このシナリオデータは有効ではありません。")});
}

void TestGeneralPage::sortOrderReloadsEveryPage()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    start(sample);
    QVERIFY(select(sample.generalNames.at(42)));
    const int politics = int(field(QStringLiteral("uctSeizi"))->value());
    // The typed value must differ from the stored one, or the last comparison would pass even if
    // the edit had been kept. A stored 7 becomes 8, anything else becomes 7.
    m_w->typeNumber(QStringLiteral("uctSeizi"), QString::number(politics == 7 ? 8 : 7));
    // An edit on another page, not committed either.
    auto *sphere = combo(QStringLiteral("cmbBunkakenBunka"));
    // The same care for the other page: code 6 is changed to 2, any other code to 6.
    const int sphereCode = sphere->currentData().toInt();
    sphere->setCurrentIndex(sphere->findData(sphereCode == 6 ? 2 : 6));

    m_w->click(QStringLiteral("cmdManSort"));
    QVERIFY(m_w->prompts().messages.isEmpty());
    // The click reads the file again without committing, so both edits are dropped and no message
    // asks about them.
    QVERIFY(showsCode(sphere, sphereCode));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("0"));
    // The labels now carry numbers, so the general has to be looked up in the new form.
    QVERIFY(select(QStringLiteral("042:") + sample.generalNames.at(42)));
    QCOMPARE(int(field(QStringLiteral("uctSeizi"))->value()), politics);
}

void TestGeneralPage::showsTheGeneralAndItsLists()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    start(sample);
    const Sample::Layout &l = sample.layout;

    // The location list: the named cities, then "80:不明".
    auto *location = combo(QStringLiteral("cmbSyozai"));
    QStringList cities;
    // Unnamed cities have no entry, so the row and the city number part ways after the first gap.
    // That is why the number is kept as item data: row 12 holds city 12, but row 13 holds city 14.
    for (int c = 0; c < 80; ++c) {
        if (!sample.cityNames.at(c).isEmpty()) {
            cities << QStringLiteral("%1:%2")
                          .arg(c, 2, 10, QLatin1Char('0'))
                          .arg(sample.cityNames.at(c));
        }
    }
    cities << QStringLiteral("80:不明");
    QCOMPARE(location->count(), cities.size());
    for (int i = 0; i < location->count(); ++i) {
        QCOMPARE(location->itemText(i), cities.at(i));
    }
    QCOMPARE(location->itemData(location->count() - 1).toInt(), 80);
    QCOMPARE(location->itemData(12).toInt(), 12);
    QCOMPARE(location->itemData(13).toInt(), 14); // city 13 is unnamed

    // General 42 as the file holds it.
    QVERIFY(select(sample.generalNames.at(42)));
    const qint64 p = generalPos(l, 42);
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("42"));
    QCOMPARE(text(QStringLiteral("txtManNo")), QStringLiteral("42"));
    QCOMPARE(text(QStringLiteral("txtManName")), sample.generalNames.at(42));
    // Offsets count from the name. A word is a signed 16-bit number, the others are unsigned
    // bytes. The birth year at +32 is not in the table because the box can show another number
    // than the file holds: 3148 shows as 1100.
    const struct
    {
        const char *field;
        int offset;
        bool word;
    } numbers[] = {
        {"uctManKaoCG", -2, true},  {"uctManXZahyo", 21, true}, {"uctManYZahyo", 23, true},
        {"uctSofu", 25, true},      {"uctChichi", 27, true},    {"uctUrami", 31, false},
        {"uctShikannen", 34, true}, {"uctSeizi", 36, false},    {"uctSentou", 37, false},
        {"uctChibou", 38, false},   {"uctChusei", 39, false},   {"uctKunkou", 40, false},
        {"uctHohei", 41, false},    {"uctKyuhei", 42, false},   {"uctKiba", 43, false},
        {"uctSuigun", 44, false},
    };
    for (const auto &n : numbers) {
        const int stored = n.word ? Sample::s16(sample.bytes, p + n.offset)
                                  : Sample::u8(sample.bytes, p + n.offset);
        QCOMPARE(field(QString::fromLatin1(n.field))->value(), double(stored));
    }
    QVERIFY(showsCode(combo(QStringLiteral("cmbManChiiki")), Sample::u8(sample.bytes, p + 17)));
    QVERIFY(showsCode(location, Sample::u8(sample.bytes, p + 18)));
    // Bits 0 to 7 of +45 belong to boxes 0 to 7. Boxes 8 to 11 have their bits in +46. The shift
    // binds tighter than the &, so the test reads bit k.
    const quint8 skills1 = Sample::u8(sample.bytes, p + 45);
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(skill(k)->isChecked(), bool(skills1 >> k & 1));
    }
}

void TestGeneralPage::viewingAndStoringChangesNothing()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    start(sample);
    // The bytes are taken before the first entry is left, so a commit that changed a value would
    // show up in the comparison after the store.
    const QByteArray before = m_w->fileBytes();
    // Every general is shown and left once, the placeholder included.
    for (int row = 0; row < list()->count(); ++row) {
        // Each step commits the general being left. The last row is left by no step, so its commit
        // comes with the store below.
        list()->setCurrentRow(row);
    }
    QVERIFY(m_w->store({1}));
    QCOMPARE(changedOffsets(before, m_w->fileBytes()), QList<qint64>{});
    // The store shows again the general shown before it.
    QCOMPARE(list()->currentRow(), list()->count() - 1);
}

void TestGeneralPage::renameRules()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    start(sample);
    const Sample::Layout &l = sample.layout;
    const QString own = sample.generalNames.at(10);
    QVERIFY(select(own));

    // The general's own name and another general's name are refused.
    for (const QString &used : {own, QStringLiteral("  ") + sample.generalNames.at(11)}) {
        // The messages are cleared on each pass, so the comparison proves that the click gave
        // exactly one message.
        m_w->prompts().messages.clear();
        m_w->type(QStringLiteral("txtManName"), used);
        m_w->click(QStringLiteral("cmdNameChange"));
        QCOMPARE(m_w->prompts().messages, QStringList{kUsed});
        QCOMPARE(list()->currentItem()->text(), own);
    }

    // Ten characters keep their first eight, then the spaces at the ends go; the
    // entry moves to its sorted place and stays selected.
    m_w->prompts().messages.clear();
    // This edit is still uncommitted when the rename rebuilds the entry, so the rename has to
    // carry it along.
    m_w->typeNumber(QStringLiteral("uctSeizi"), QStringLiteral("201"));
    // The first eight characters are the space and アイウエオカキ. Without the space at the front, seven
    // are left.
    m_w->type(QStringLiteral("txtManName"), QStringLiteral(" アイウエオカキ クケ"));
    m_w->click(QStringLiteral("cmdNameChange"));
    QVERIFY(m_w->prompts().messages.isEmpty());
    const QString cut = QStringLiteral("アイウエオカキ");
    QCOMPARE(list()->currentItem()->text(), cut);
    QCOMPARE(list()->findItems(own, Qt::MatchExactly).size(), 0);
    // A list equal to its own sorted copy is still in order, wherever the new name landed.
    QCOMPARE(texts(list()), japaneseOrder(texts(list())));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("10"));
    QCOMPARE(text(QStringLiteral("txtManName")), cut);
    // The edit made before the rename was committed and shown again.
    QCOMPARE(field(QStringLiteral("uctSeizi"))->value(), 201.0);

    // The rename is not in the file yet, so these bytes still hold the old name and serve as the
    // state before the store.
    const QByteArray before = m_w->fileBytes();
    QVERIFY(m_w->store({1}));
    const QByteArray after = m_w->fileBytes();
    const qint64 p = generalPos(l, 10);
    // Names are stored in Shift-JIS with a 0 byte at the end. Here that makes 7 x 2 + 1 = 15
    // bytes.
    QByteArray name = Sample::sjis(cut);
    name.append('\0');
    QCOMPARE(after.mid(p, name.size()), name);
    QCOMPARE(Sample::u8(after, p + 36), quint8(201));
    // The name field is 17 bytes, +0 to +16: eight characters of two bytes and the ending 0. Apart
    // from it, the politics byte at +36 is the one place that may change.
    QCOMPARE(strayChanges(before, after,
                          [&](qint64 i) { return (i >= p && i <= p + 16) || i == p + 36; }),
             QList<qint64>{});
    // The store shows the renamed general again.
    QCOMPARE(list()->currentItem()->text(), cut);
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("10"));

    // An unstored rename is gone after a reload.
    m_w->type(QStringLiteral("txtManName"), QStringLiteral("仮の名"));
    m_w->click(QStringLiteral("cmdNameChange"));
    // This store leaves the generals out and reads the file again, so the new name is dropped
    // while the one stored above stays.
    QVERIFY(m_w->store({6}));
    QVERIFY(list()->findItems(QStringLiteral("仮の名"), Qt::MatchExactly).isEmpty());
    QCOMPARE(list()->findItems(cut, Qt::MatchExactly).size(), 1);
}

void TestGeneralPage::renameWithNumberedLabelsPastFreeSlots()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    start(sample);
    m_w->click(QStringLiteral("cmdManSort"));

    // General 420 lies behind free slots 301 to 349 and 351 to 419.
    QVERIFY(select(QStringLiteral("420:") + sample.generalNames.at(420)));
    // The box takes the bare name. The page puts the number in front of it for the label.
    m_w->type(QStringLiteral("txtManName"), QStringLiteral("バトゥ"));
    m_w->click(QStringLiteral("cmdNameChange"));
    QVERIFY(m_w->prompts().messages.isEmpty());
    QCOMPARE(list()->currentItem()->text(), QStringLiteral("420:バトゥ"));
    QCOMPARE(list()->currentRow(), kFirstFree + 2); // 0..299, the placeholder, 350, then 420
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("420"));

    // A name is compared by the part behind the number.
    m_w->type(QStringLiteral("txtManName"), sample.generalNames.at(5));
    m_w->click(QStringLiteral("cmdNameChange"));
    QCOMPARE(m_w->prompts().messages, QStringList{kUsed});

    // Naming the placeholder keeps its number.
    m_w->prompts().messages.clear();
    QVERIFY(select(QStringLiteral("300:") + kPlaceholder));
    m_w->type(QStringLiteral("txtManName"), QStringLiteral("新しい武将"));
    m_w->click(QStringLiteral("cmdNameChange"));
    QVERIFY(m_w->prompts().messages.isEmpty());
    QCOMPARE(list()->currentItem()->text(), QStringLiteral("300:新しい武将"));
    // The numbered list is ordered by number, so a new name does not move the entry.
    QCOMPARE(list()->currentRow(), kFirstFree);
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("300"));
}

void TestGeneralPage::sameNameShowsTheLowerNumber()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    nameGeneral(sample, 20, sample.generalNames.at(15));
    start(sample);
    const QList<QListWidgetItem *> both =
        list()->findItems(sample.generalNames.at(15), Qt::MatchExactly);
    QCOMPARE(both.size(), 2);
    for (QListWidgetItem *item : both) {
        // Going to the first row in between makes the next selection a real change, so the page
        // has to show the general anew.
        list()->setCurrentRow(0);
        list()->setCurrentItem(item);
        // Both entries give 15, so the second one does not lead to general 20.
        QCOMPARE(text(QStringLiteral("txtNameIndex")), QStringLiteral("15"));
    }
}

void TestGeneralPage::placeholderStoredAsCopy()
{
    QFETCH(Sample::Edition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    const Sample::Layout &l = sample.layout;
    const qint64 prev = generalPos(l, kFirstFree - 1);
    const qint64 p = generalPos(l, kFirstFree);
    // General 299 has bit 6 of +50 set, and in the PK edition its own +51 and +52.
    Sample::putU8(sample.bytes, prev + 50, 0xE9);
    const bool pk = edition == Sample::Edition::Pk;
    if (pk) {
        Sample::putU8(sample.bytes, prev + 51, 0x3C);
        Sample::putU8(sample.bytes, prev + 52, 0xC3);
    }
    start(sample);
    const QByteArray before = m_w->fileBytes();

    QVERIFY(select(kPlaceholder));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QString::number(kFirstFree));
    QCOMPARE(text(QStringLiteral("txtManName")), kPlaceholder);
    // An edit made on the placeholder has to win over the value copied from general 299.
    m_w->typeNumber(QStringLiteral("uctSentou"), QStringLiteral("77"));
    m_w->type(QStringLiteral("txtManName"), QStringLiteral("新武将"));
    m_w->click(QStringLiteral("cmdNameChange"));
    QVERIFY(m_w->store({1}));
    const QByteArray after = m_w->fileBytes();

    // The word at -4 is the one field that counts on: the new general gets the value of general
    // 299 plus 1. The word at -2, shown in uctManKaoCG, is copied as it is.
    QCOMPARE(Sample::s16(after, p - 4), qint16(Sample::s16(before, prev - 4) + 1));
    QCOMPARE(Sample::s16(after, p - 2), Sample::s16(before, prev - 2));
    QByteArray name = Sample::sjis(QStringLiteral("新武将"));
    name.append('\0');
    QCOMPARE(after.mid(p, name.size()), name);
    const int last = pk ? 52 : 50;
    // The loop starts behind the name, which ends at +16, and goes two bytes further in the PK
    // edition.
    for (int rel = 17; rel <= last; ++rel) {
        // These two bytes are neither copied nor written, so they are compared with the new
        // general's own old bytes.
        if (rel == 47 || rel == 48) {
            QCOMPARE(Sample::u8(after, p + rel), Sample::u8(before, p + rel));
        } else if (rel == 37) {
            QCOMPARE(Sample::u8(after, p + rel), quint8(77));
        } else if (rel == 50) {
            // 0xE9 without bit 6 (0x40) is 0xA9. The other bits are those of general 299.
            QCOMPARE(Sample::u8(after, p + rel), quint8(0xA9));
        } else {
            QVERIFY2(Sample::u8(after, p + rel) == Sample::u8(before, prev + rel),
                     qPrintable(QStringLiteral("+%1").arg(rel)));
        }
    }
    // Only the new general's record changed; in the plain edition the two bytes
    // behind general 499 (the start of the queen table) among the untouched.
    QCOMPARE(
        strayChanges(before, after, [&](qint64 i) { return inWrittenFields(l, kFirstFree, i); }),
        QList<qint64>{});
    // The next free slot is the new placeholder.
    QVERIFY(select(kPlaceholder));
    QCOMPARE(text(QStringLiteral("txtNameIndex")), QString::number(kFirstFree + 1));
}

// In +49 bits 0 to 2 are the rank, bits 3 to 6 the lifespan and bit 7 the loyalty to duty. In +50
// bits 0 and 1 are the ambition, 0x1C the tone, 0x20 the son-in-law mark and 0xC0 the morality.
// For example 0x76 is rank 6 and lifespan 14, with bit 7 clear.
void TestGeneralPage::packedTraits_data()
{
    QTest::addColumn<int>("traits1");
    QTest::addColumn<int>("traits2");
    QTest::addColumn<QString>("pickRank");  // an entry chosen before the commit, or none
    QTest::addColumn<QStringList>("shown"); // cmbGiri, cmbZyumyou, cmbMibunn, cmbYasinn
    QTest::addColumn<bool>("sonInLaw");
    QTest::addColumn<int>("storedTraits1");
    QTest::addColumn<int>("storedTraits2");

    // Rank 7 has no entry, so the combo stays empty, and the commit must put the 7 back instead of
    // a 0.
    QTest::newRow("0x87 keeps rank 7")
        << 0x87 << 0x00 << QString() << QStringList{"義理-高", "寿命-0", "", "野心-0"} << false
        << 0x87 << 0x00;
    // Rank 6 has no entry either, but here the user picks 2. The other bits stay, so 0x76 becomes
    // 0x72.
    QTest::newRow("rank 6, then chosen")
        << 0x76 << 0x00 << QStringLiteral("2:現役")
        << QStringList{"義理-低", "寿命-14", "", "野心-0"} << false << 0x72 << 0x00;
    QTest::newRow("every part set")
        << 0xFD << 0xFF << QString() << QStringList{"義理-高", "寿命-15", "5:子供", "野心-3"}
        << true << 0xFD << 0xFF;
    QTest::newRow("morality and tone pass through")
        << 0x2B << 0xDE << QString() << QStringList{"義理-低", "寿命-5", "3:放浪", "野心-2"}
        << false << 0x2B << 0xDE;
}

void TestGeneralPage::packedTraits()
{
    QFETCH(int, traits1);
    QFETCH(int, traits2);
    QFETCH(QString, pickRank);
    QFETCH(QStringList, shown);
    QFETCH(bool, sonInLaw);
    QFETCH(int, storedTraits1);
    QFETCH(int, storedTraits2);
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const qint64 p = generalPos(sample.layout, 33);
    Sample::putU8(sample.bytes, p + 49, quint8(traits1));
    Sample::putU8(sample.bytes, p + 50, quint8(traits2));
    start(sample);

    QVERIFY(select(sample.generalNames.at(33)));
    const QStringList combos = {"cmbGiri", "cmbZyumyou", "cmbMibunn", "cmbYasinn"};
    for (int i = 0; i < combos.size(); ++i) {
        QComboBox *c = combo(combos.at(i));
        QCOMPARE(c->currentText(), shown.at(i));
        if (shown.at(i).isEmpty()) {
            // An empty text alone could also belong to a selected entry, so the combo is checked
            // for showing no entry too.
            QVERIFY(showsNothing(c));
        }
    }
    QCOMPARE(m_w->find<QCheckBox>(QStringLiteral("ckMuko"))->isChecked(), sonInLaw);
    // The codes of the two hidden combos are the masked bits left in place, not shifted down: 0xDE
    // gives 0xC0 and 0x1C.
    QVERIFY(showsCode(combo(QStringLiteral("cmbZenaku")), traits2 & 0xC0));
    QVERIFY(showsCode(combo(QStringLiteral("cmbKuchou")), traits2 & 0x1C));
    if (!pickRank.isEmpty()) {
        QComboBox *rank = combo(QStringLiteral("cmbMibunn"));
        rank->setCurrentIndex(rank->findText(pickRank));
    }
    // Selecting another row commits the general. The row chosen must differ from the current one,
    // or nothing would be left and committed here.
    list()->setCurrentRow(list()->currentRow() == 0 ? 1 : 0);
    QVERIFY(m_w->store({1}));
    QCOMPARE(int(Sample::u8(m_w->fileBytes(), p + 49)), storedTraits1);
    QCOMPARE(int(Sample::u8(m_w->fileBytes(), p + 50)), storedTraits2);
}

// The low four bits of +46 are boxes 8 to 11, the upper four have no box and must be kept. So
// clearing box 8 turns 0xF3 into 0xF2, and setting box 11 turns 0x90 into 0x98. The 20 has bit 4
// set, which no box shows.
void TestGeneralPage::battleSkillsKeepTheirUpperBits_data()
{
    QTest::addColumn<int>("skills2");
    QTest::addColumn<int>("toggled"); // a battle-skill box the user flips, or -1
    QTest::addColumn<int>("stored");
    QTest::newRow("20 stays 20") << 20 << -1 << 20;
    QTest::newRow("0xF3, 連射 cleared") << 0xF3 << 8 << 0xF2;
    QTest::newRow("0x90, 伏兵 set") << 0x90 << 11 << 0x98;
}

void TestGeneralPage::battleSkillsKeepTheirUpperBits()
{
    QFETCH(int, skills2);
    QFETCH(int, toggled);
    QFETCH(int, stored);
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const qint64 p = generalPos(sample.layout, 34);
    Sample::putU8(sample.bytes, p + 46, quint8(skills2));
    start(sample);
    QVERIFY(select(sample.generalNames.at(34)));
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(skill(8 + k)->isChecked(), bool(skills2 >> k & 1));
    }
    if (toggled >= 0) {
        skill(toggled)->click();
    }
    // The general is still shown here, so the store itself has to commit the click.
    QVERIFY(m_w->store({1}));
    QCOMPARE(int(Sample::u8(m_w->fileBytes(), p + 46)), stored);
}

// Birth years come in bands of 2048: 3148 is 2048 + 1100, shows as 1100, and a typed 1200 is
// stored as 2048 + 1200 = 3248. The value 11443 is five bands plus 1203. Exactly 2048 is not taken
// as a band with year 0: it shows at the maximum of 1500 and is stored without a band.
void TestGeneralPage::storedNumbers_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("fileValue");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed"); // empty: only shown and left
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("stored");

    const auto plain = Sample::Edition::Plain;
    const auto pk = Sample::Edition::Pk;
    // A number outside its field's range shows at the nearer bound, which the
    // next commit stores.
    QTest::newRow("birth year in a band") << plain << 32 << 3148 << "uctSeinen"
                                          << "" << 1100.0 << 3148;
    QTest::newRow("birth year typed in its band") << pk << 32 << 3148 << "uctSeinen"
                                                  << "1200" << 1100.0 << 3248;
    QTest::newRow("birth year 2048 at the field's max") << pk << 32 << 2048 << "uctSeinen"
                                                        << "" << 1500.0 << 1500;
    QTest::newRow("birth year 2048, typed") << plain << 32 << 2048 << "uctSeinen"
                                            << "1400" << 1500.0 << 1400;
    QTest::newRow("birth year in the top band") << pk << 32 << 10240 + 1203 << "uctSeinen"
                                                << "" << 1203.0 << 10240 + 1203;
    QTest::newRow("birth year below 0") << plain << 32 << -3 << "uctSeinen"
                                        << "" << 0.0 << 0;
    QTest::newRow("father -1 shows 0") << plain << 27 << -1 << "uctChichi"
                                       << "" << 0.0 << 0;
    QTest::newRow("father -1, pk") << pk << 27 << -1 << "uctChichi"
                                   << "" << 0.0 << 0;
    QTest::newRow("father -1, typed") << pk << 27 << -1 << "uctChichi"
                                      << "5" << 0.0 << 5;
    // Halves go to the even neighbour: 1234.5 is stored as 1234, but 1235.5 as 1236.
    QTest::newRow("half down to even") << plain << 27 << 20 << "uctChichi"
                                       << "1234.5" << 20.0 << 1234;
    QTest::newRow("half up to even") << pk << 27 << 20 << "uctChichi"
                                     << "1235.5" << 20.0 << 1236;
    QTest::newRow("y below its min") << pk << 23 << -5 << "uctManYZahyo"
                                     << "" << 0.0 << 0;
}

void TestGeneralPage::storedNumbers()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(int, offset);
    QFETCH(int, fileValue);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, shown);
    QFETCH(int, stored);
    Sample::SampleFile sample = Sample::makeSample(edition);
    const qint64 p = generalPos(sample.layout, 40);
    Sample::putS16(sample.bytes, p + offset, qint16(fileValue));
    start(sample);
    QVERIFY(select(sample.generalNames.at(40)));
    // The fetched column has the same name as the member function and hides it, so the call needs
    // this->.
    QCOMPARE(this->field(field)->value(), shown);
    // A field at a bound in place of the file's number tells so (the year
    // less its band, for the birth year).
    const bool outside = fileValue == 2048 || fileValue < 0;
    QCOMPARE(TipTellsBound(this->field(field), fileValue), outside);
    if (!typed.isEmpty()) {
        m_w->typeNumber(field, typed);
        // A typed number replaces the one held at the bound, so the hint about the file's number
        // has to go.
        QCOMPARE(this->field(field)->toolTip(), QString());
    }
    // Leaving the general commits it even when nothing was typed, which is how a number held at
    // its bound replaces the one in the file.
    list()->setCurrentRow(list()->currentRow() == 0 ? 1 : 0);
    QVERIFY(m_w->store({1}));
    QCOMPARE(int(Sample::s16(m_w->fileBytes(), p + offset)), stored);
}

void TestGeneralPage::unknownCodesSurvive()
{
    // A location and an origin region that no entry carries, and combos typed over.
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const qint64 p = generalPos(sample.layout, 50);
    // Neither code has an entry: the location list ends at 80. The combos must stay empty for
    // them, not fall back to some entry.
    Sample::putU8(sample.bytes, p + 17, 60);
    Sample::putU8(sample.bytes, p + 18, 81);
    start(sample);
    QVERIFY(select(sample.generalNames.at(50)));
    QVERIFY(showsNothing(combo(QStringLiteral("cmbManChiiki"))));
    QVERIFY(showsNothing(combo(QStringLiteral("cmbSyozai"))));

    // General 51 has a known location, so its combos are typed over while a valid entry is
    // selected. This is the other way to end up with a text that stands for no code.
    QVERIFY(select(sample.generalNames.at(51)));
    QVERIFY(!showsNothing(combo(QStringLiteral("cmbSyozai"))));
    for (const char *name :
         {"cmbSyozai", "cmbManChiiki", "cmbGiri", "cmbZyumyou", "cmbMibunn", "cmbYasinn"}) {
        // setEditText changes the text and leaves the current index alone. The text matches no
        // entry, so the commit has to keep the codes of the file.
        combo(QString::fromLatin1(name))->setEditText(QStringLiteral("手入力"));
    }
    // Leaving general 51 commits the typed texts. The file is still unchanged at that point, so
    // the bytes taken next are the state before the store.
    list()->setCurrentRow(0);
    const QByteArray before = m_w->fileBytes();
    QVERIFY(m_w->store({1}));
    const QByteArray after = m_w->fileBytes();
    QCOMPARE(Sample::u8(after, p + 17), quint8(60));
    QCOMPARE(Sample::u8(after, p + 18), quint8(81));
    QCOMPARE(changedOffsets(before, after), QList<qint64>{});
}

// The macro writes main() with the application object that widgets need. The moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestGeneralPage)
#include "tst_generalpage.moc"
