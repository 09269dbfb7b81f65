/*
 * Checks the queen page of the window against generated sample files, in both the plain and the PK
 * edition. A test makes a sample, patches its bytes where the case needs it and opens it through
 * start(), which sets m_window and m_list; select(), shownIndex() and child() work on those two,
 * so start() has to come first. The widgets are then driven by their object names, as a user would
 * drive them. Cases that store compare the file afterwards with the sample they started from, so a
 * byte changed by accident fails the test as surely as a wrong value.
 */
#include "controls/uctUDText.h"
#include "helper_pagewindow.h"
#include "pages/JapaneseOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace vz4;

namespace {

// Stands in the list for the first free slot, the one a new queen would take.
const QString kPlaceholder = QStringLiteral("＊＊未設定＊＊");

// Field offsets of a queen record, from its name field.
constexpr int kSerial = -2;
// The serial and the face are single bytes lying before the name, so a record begins two bytes
// ahead of the position that queenPos() gives.
constexpr int kFace = -1;
// The name has offsets 0 to 16 to itself: eight two-byte characters and the closing 0 byte fill
// exactly these 17 bytes.
constexpr int kOrigin = 17;
// Husband, father and marriage are signed 16-bit numbers of two bytes each; origin, trend and
// pregnancy are single bytes. Use the s16 and u8 accessors to match.
constexpr int kHusband = 18;
constexpr int kFather = 20;
constexpr int kTrend = 22;
constexpr int kPregnancy = 23;
constexpr int kMarriage = 24;
// The last field, marriage, ends at 24 + 1 = 25, and 25 - (-2) + 1 = 28.
constexpr int kQueenBytes = 28; // -2 .. +25

// Queen 10 of the sample: named, in the middle of the named run.
constexpr int kQueen = 10;

// Gives the file position of the queen's name, not of the record's first byte; the k offsets above
// are added to it.
qint64 queenPos(const Sample::SampleFile &sample, int queen)
{
    // The number is widened before the multiplication, so the product is computed in 64 bits.
    return sample.layout.queenBase + qint64(queen) * sample.layout.queenStride;
}

// The bytes of queen's record, -2 .. +25.
bool inQueen(const Sample::SampleFile &sample, int queen, qint64 offset)
{
    const qint64 p = queenPos(sample, queen);
    // The upper end is exclusive. With p = 1000 the range runs from 998 to 1025, and 1026 is
    // already outside.
    return offset >= p - 2 && offset < p - 2 + kQueenBytes;
}

// Copies the texts in row order. The copy stays usable after the page rebuilds its list, when item
// pointers may no longer be.
QStringList entryTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

} // namespace

// QTest calls the private slots in turn, and a slot named with _data supplies the rows for its
// namesake. One object serves all rows, so the members below carry over from row to row until
// start() replaces them.
class TestQueenPage : public QObject
{
    Q_OBJECT

private slots:
    // Tests that need no column but the edition take their rows straight from the shared helper.
    void listInBothLabelForms_data() { addEditions(); }
    void listInBothLabelForms();
    void oneEntryShowsNoQueen_data() { addEditions(); }
    void oneEntryShowsNoQueen();
    void showsEveryField_data() { addEditions(); }
    void showsEveryField();
    void pregnancy_data();
    void pregnancy();
    void numbersClampedAtTheirBounds_data();
    void numbersClampedAtTheirBounds();
    void unknownCodesKept_data();
    void unknownCodesKept();
    void placeholderStoredAsCopy_data();
    void placeholderStoredAsCopy();
    void rename_data();
    void rename();
    void duplicateNamesShowTheFirstQueen_data();
    void duplicateNamesShowTheFirstQueen();

private:
    // Starts the window on sample; the queen list and its helpers.
    bool start(const Sample::SampleFile &sample);
    // Makes the entry with exactly this text current; false, with a warning naming the text, if
    // there is none.
    bool select(const QString &entry);
    QString shownIndex() const;
    QCheckBox *child(int k) const;

    // Owns the window. Assigning a new one destroys the previous window and the widgets in it.
    std::unique_ptr<PageWindow> m_window;
    // Belongs to the window, not to this class, and is valid until the next start().
    QListWidget *m_list = nullptr;
};

// Reports trouble by its return value because a QVERIFY in here would leave this helper alone and
// let the test run on. Callers wrap the call in QVERIFY.
bool TestQueenPage::start(const Sample::SampleFile &sample)
{
    m_window = std::make_unique<PageWindow>();
    m_window->start(sample);
    m_list = m_window->find<QListWidget>(QStringLiteral("lstKisaki"));
    // A message raised while loading counts as a failed start, so the tests begin with an empty
    // message list.
    return m_list && m_window->prompts().messages.isEmpty();
}

bool TestQueenPage::select(const QString &entry)
{
    // The text must match in full, including the "010:" prefix when the list shows numbered
    // labels.
    const QList<QListWidgetItem *> items = m_list->findItems(entry, Qt::MatchExactly);
    if (items.isEmpty()) {
        qWarning("no entry %s", qPrintable(entry));
        return false;
    }
    // With equal texts the first entry wins. Selecting the entry that is already current changes
    // nothing and makes the list emit no signal, so tests that need a queen shown again go to
    // another one first.
    m_list->setCurrentItem(items.first());
    return true;
}

QString TestQueenPage::shownIndex() const
{
    return m_window->find<QLineEdit>(QStringLiteral("txtKisakiIndex"))->text();
}

// k is 0 for the boy box and 1 for the girl box; the parentheses are part of the object name, as
// in "ckChild(0)".
QCheckBox *TestQueenPage::child(int k) const
{
    return m_window->find<QCheckBox>(QStringLiteral("ckChild(%1)").arg(k));
}

// Goes through the list's two forms, names in Japanese order and numbered labels by number, and
// switches between them with the sort button. On the way it shows that the switch drops unstored
// edits and that a reload keeps the form.
void TestQueenPage::listInBothLabelForms()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    QVERIFY(start(sample));

    // Every named queen by name and the placeholder for the first free slot
    // (queen 59), in Japanese order.
    QStringList expected;
    // The index in queenNames is the queen's number, and an empty string marks an unnamed slot.
    for (const QString &name : sample.queenNames) {
        if (!name.isEmpty()) {
            expected << name;
        }
    }
    expected << kPlaceholder;
    QStringList texts = entryTexts(m_list);
    // In the lists' Japanese order (its rules: tst_citypage).
    for (qsizetype i = 1; i < texts.size(); ++i) {
        // Asks whether an entry belongs before its predecessor rather than the reverse, so that
        // two entries of equal rank pass.
        QVERIFY2(!JapaneseOrder::before(texts[i], texts[i - 1]), qPrintable(texts[i]));
    }
    QCOMPARE(QSet<QString>(texts.cbegin(), texts.cend()),
             QSet<QString>(expected.cbegin(), expected.cend()));
    // Sets drop repeats, so the comparison above would accept a name listed twice. The count rules
    // that out.
    QCOMPARE(texts.size(), expected.size());
    // The first entry is shown.
    QCOMPARE(m_list->currentRow(), 0);
    // Which entry sorts first depends on the names, so its queen number is looked up: 59 for the
    // placeholder, otherwise the index of the name.
    const int first =
        texts.first() == kPlaceholder ? 59 : int(sample.queenNames.indexOf(texts.first()));
    QCOMPARE(shownIndex(), QString::number(first));

    // An edit left unstored is gone after "ソート順", which reads the file again.
    QVERIFY(select(sample.queenNames.at(kQueen)));
    // Changes the face number without storing it; the reload below has to bring back the file's
    // value.
    m_window->typeNumber(QStringLiteral("uctKaoCG"), QStringLiteral("3"));
    m_window->click(QStringLiteral("cmdKisakiSort"));

    // Numbered labels, by number; the first entry (queen 0) is shown.
    texts = entryTexts(m_list);
    QCOMPARE(texts.size(), expected.size());
    QCOMPARE(texts.at(0), QStringLiteral("000:") + sample.queenNames.at(0));
    QCOMPARE(texts.at(kQueen), QStringLiteral("010:") + sample.queenNames.at(kQueen));
    QCOMPARE(texts.at(59), QStringLiteral("059:") + kPlaceholder);
    // Rows and numbers part here. Queens 60 to 149 are unnamed and have no entry, so the row after
    // the placeholder is queen 150.
    QCOMPARE(texts.at(60), QStringLiteral("150:") + sample.queenNames.at(150));
    QCOMPARE(shownIndex(), QStringLiteral("0"));
    QVERIFY(select(texts.at(kQueen)));
    // The expected face comes from the sample bytes, which the typed 3 never reached.
    const quint8 face = Sample::u8(sample.bytes, queenPos(sample, kQueen) + kFace);
    QCOMPARE(m_window->find<uctUDText>(QStringLiteral("uctKaoCG"))->value(), double(face));

    // The form outlives other loads; "ソート順" again gives the names alone.
    m_window->click(QStringLiteral("cmdRead"));
    // Reading the file again must not fall back to names alone, hence the prefix on the first
    // entry.
    QCOMPARE(m_list->item(0)->text(), QStringLiteral("000:") + sample.queenNames.at(0));
    m_window->click(QStringLiteral("cmdKisakiSort"));
    texts = entryTexts(m_list);
    QCOMPARE(QSet<QString>(texts.cbegin(), texts.cend()),
             QSet<QString>(expected.cbegin(), expected.cend()));
}

// Covers a file without any named queen, where the page shows no record and must neither rename
// nor write one.
void TestQueenPage::oneEntryShowsNoQueen()
{
    QFETCH(Sample::Edition, edition);

    // No queen has a name: the list holds the placeholder alone (queen 1),
    // which the load does not select.
    Sample::SampleFile sample = Sample::makeSample(edition);
    // A 0 in the first name byte ends the name at once, which makes the slot unnamed. The other
    // bytes of the record stay.
    for (int q = 0; q < 200; ++q) {
        Sample::putU8(sample.bytes, queenPos(sample, q), 0);
    }
    QVERIFY(start(sample));
    QCOMPARE(entryTexts(m_list), QStringList{kPlaceholder});
    // Row -1 is Qt's value for no current item, and the page shows the same -1 as its index.
    QCOMPARE(m_list->currentRow(), -1);
    QCOMPARE(shownIndex(), QStringLiteral("-1"));

    // Nothing shown, nothing to rename; the store writes no queen.
    m_window->type(QStringLiteral("txtKisakiName"), QStringLiteral("新しい后"));
    m_window->click(QStringLiteral("cmdKisakiNameChange"));
    // The typed name must not have reached the placeholder, although it is the one entry in the
    // list.
    QCOMPARE(entryTexts(m_list), QStringList{kPlaceholder});
    // The numbers passed to store() pick the ckWrite boxes to be checked; 2 is the one for queens.
    QVERIFY(m_window->store({2}));
    QCOMPARE(m_window->fileBytes(), sample.bytes);
}

// Compares the widgets of one queen with the bytes they come from, then stores without an edit to
// show that loading and storing lose nothing.
void TestQueenPage::showsEveryField()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    QVERIFY(start(sample));
    const QByteArray &b = sample.bytes;
    const qint64 p = queenPos(sample, kQueen);

    QVERIFY(select(sample.queenNames.at(kQueen)));
    QCOMPARE(shownIndex(), QString::number(kQueen));
    auto *number = m_window->find<QLineEdit>(QStringLiteral("txtKisakiNo"));
    QCOMPARE(number->text(), QString::number(kQueen));
    // The number box is for display and cannot be edited.
    QVERIFY(!number->isEnabled());
    QCOMPARE(m_window->find<QLineEdit>(QStringLiteral("txtKisakiName"))->text(),
             sample.queenNames.at(kQueen));
    // The control gives its value as a double, so the integers from the file are converted before
    // they are compared.
    const auto value = [this](const char *field) {
        return m_window->find<uctUDText>(QString::fromLatin1(field))->value();
    };
    QCOMPARE(value("uctKaoCG"), double(Sample::u8(b, p + kFace)));
    QCOMPARE(value("uctOttoManNo"), double(Sample::s16(b, p + kHusband)));
    QCOMPARE(value("uctChichiNo"), double(Sample::s16(b, p + kFather)));
    QCOMPARE(value("uctKettkonnen"), double(Sample::s16(b, p + kMarriage)));
    QCOMPARE(value("uctChild"), double(Sample::u8(b, p + kPregnancy)));
    // The pregnancy byte sits in a control kept out of sight; the user works with the two check
    // boxes instead.
    QVERIFY(m_window->find<uctUDText>(QStringLiteral("uctChild"))->isHidden());
    auto *origin = m_window->find<QComboBox>(QStringLiteral("cmbChiiki"));
    QVERIFY(showsCode(origin, Sample::u8(b, p + kOrigin)));
    // The label is the code in at least two digits, a colon and the region's name, so code 7 would
    // begin with "07:".
    QCOMPARE(origin->currentText(),
             QStringLiteral("%1:").arg(Sample::u8(b, p + kOrigin), 2, 10, QLatin1Char('0')) +
                 sample.regionNames.at(Sample::u8(b, p + kOrigin)));
    QVERIFY(showsCode(m_window->find<QComboBox>(QStringLiteral("cmbBunkakeikou")),
                      Sample::u8(b, p + kTrend)));

    // Storing the queens unchanged writes them back as they were.
    QVERIFY(m_window->store({2}));
    // The comparison takes in the whole file, not just the record of the queen shown.
    QCOMPARE(m_window->fileBytes(), sample.bytes);
    QCOMPARE(shownIndex(), QString::number(kQueen)); // shown again after the store
}

// Rows name the byte loaded, what the boxes show, the clicks, what they show then, and the byte
// stored. The rows that are only viewed include bytes that check neither box, 00 and 10, which
// must come back as they were and not as one common value.
void TestQueenPage::pregnancy_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<bool>("boyShown");
    QTest::addColumn<bool>("girlShown");
    // The boxes clicked, in order: 0 "男の子", 1 "女の子".
    QTest::addColumn<QList<int>>("clicks");
    // The state after the last click. A click on a checked box clears it, and a click on the other
    // box moves the check.
    QTest::addColumn<bool>("boyAfter");
    QTest::addColumn<bool>("girlAfter");
    // Commit by leaving the queen before the store, or by the store itself.
    QTest::addColumn<bool>("leaveFirst");
    QTest::addColumn<int>("stored");

    using E = Sample::Edition;
    // Only looked at: the byte stays, whatever it holds.
    QTest::newRow("2E viewed") << E::Plain << 0x2E << true << false << QList<int>{} << true << false
                               << false << 0x2E;
    QTest::newRow("B2 viewed") << E::Pk << 0xB2 << true << false << QList<int>{} << true << false
                               << true << 0xB2;
    QTest::newRow("00 viewed") << E::Plain << 0x00 << false << false << QList<int>{} << false
                               << false << true << 0x00;
    QTest::newRow("CE viewed") << E::Pk << 0xCE << false << true << QList<int>{} << false << true
                               << false << 0xCE;
    QTest::newRow("10 viewed") << E::Plain << 0x10 << false << false << QList<int>{} << false
                               << false << false << 0x10;
    // Boy to girl, back to boy: the boxes show what they showed, the byte stays.
    QTest::newRow("2E girl then boy")
        << E::Plain << 0x2E << true << false << QList<int>{1, 0} << true << false << false << 0x2E;
    // A changed choice makes the byte from the commit table.
    QTest::newRow("2E girl") << E::Plain << 0x2E << true << false << QList<int>{1} << false << true
                             << false << 0x56;
    // The same choice gives another byte when the loaded one differs: girl makes 56 out of 2E but
    // D6 out of B2. The old byte therefore has to be at hand when the choice is committed.
    QTest::newRow("B2 girl") << E::Pk << 0xB2 << true << false << QList<int>{1} << false << true
                             << true << 0xD6;
    QTest::newRow("2E neither") << E::Plain << 0x2E << true << false << QList<int>{0} << false
                                << false << true << 0x02;
    // Clearing the box does not give 0 either: 2E becomes 02 and B2 becomes 82.
    QTest::newRow("B2 neither") << E::Pk << 0xB2 << true << false << QList<int>{0} << false << false
                                << false << 0x82;
    QTest::newRow("46 boy") << E::Plain << 0x46 << false << true << QList<int>{0} << true << false
                            << true << 0x36;
    QTest::newRow("02 girl") << E::Pk << 0x02 << false << false << QList<int>{1} << false << true
                             << false << 0x56;
    // 00 and 02 both show no box, yet a choice made on 00 gives B6 for a boy, while 02 gives 56
    // for a girl.
    QTest::newRow("00 boy") << E::Plain << 0x00 << false << false << QList<int>{0} << true << false
                            << false << 0xB6;
    QTest::newRow("82 girl") << E::Pk << 0x82 << false << false << QList<int>{1} << false << true
                             << true << 0xD6;
    QTest::newRow("10 boy") << E::Plain << 0x10 << false << false << QList<int>{0} << true << false
                            << true << 0xB6;
}

// Loads one pregnancy byte, clicks the boxes as the row says and checks the byte that reaches the
// file, along with the boxes before and after.
void TestQueenPage::pregnancy()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(int, loaded);
    QFETCH(bool, boyShown);
    QFETCH(bool, girlShown);
    QFETCH(QList<int>, clicks);
    QFETCH(bool, boyAfter);
    QFETCH(bool, girlAfter);
    QFETCH(bool, leaveFirst);
    QFETCH(int, stored);

    Sample::SampleFile sample = Sample::makeSample(edition);
    const qint64 at = queenPos(sample, kQueen) + kPregnancy;
    // Patched before start(), since the window reads the sample when it is started.
    Sample::putU8(sample.bytes, at, quint8(loaded));
    QVERIFY(start(sample));

    QVERIFY(select(sample.queenNames.at(kQueen)));
    QCOMPARE(child(0)->text(), QStringLiteral("男の子"));
    QCOMPARE(child(1)->text(), QStringLiteral("女の子"));
    QCOMPARE(child(0)->isChecked(), boyShown);
    QCOMPARE(child(1)->isChecked(), girlShown);
    for (int k : clicks) {
        child(k)->click();
        // Checked after every click, because a passing state with both boxes on would be missed at
        // the end.
        QVERIFY(!(child(0)->isChecked() && child(1)->isChecked())); // never both
    }
    QCOMPARE(child(0)->isChecked(), boyAfter);
    QCOMPARE(child(1)->isChecked(), girlAfter);

    if (leaveFirst) {
        // Going to queen 11 commits the choice, and coming back shows queen 10 from the committed
        // data, so the boxes are checked once more.
        QVERIFY(select(sample.queenNames.at(kQueen + 1)));
        QVERIFY(select(sample.queenNames.at(kQueen)));
        QCOMPARE(child(0)->isChecked(), boyAfter);
        QCOMPARE(child(1)->isChecked(), girlAfter);
    }
    QVERIFY(m_window->store({2}));
    const QByteArray after = m_window->fileBytes();
    QCOMPARE(int(Sample::u8(after, at)), stored);
    // Lists the changed positions that the lambda does not allow. Here that is any byte but the
    // pregnancy byte, and the list must be empty.
    QCOMPARE(strayChanges(sample.bytes, after, [at](qint64 i) { return i == at; }),
             QList<qint64>{});
}

// The ranges are 0 to 499 for the husband, 0 to 9999 for the father and 0 to 1500 for the marriage
// year. The rows use numbers just outside them and one further off, -7.
void TestQueenPage::numbersClampedAtTheirBounds_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("inFile");
    // What the control shows for the number in the file, before anything is typed.
    QTest::addColumn<int>("bound");
    QTest::addColumn<QString>("typed"); // empty: only viewed
    QTest::addColumn<int>("stored");

    using E = Sample::Edition;
    const QString husband = QStringLiteral("uctOttoManNo");
    const QString father = QStringLiteral("uctChichiNo");
    const QString marriage = QStringLiteral("uctKettkonnen");
    // Only viewed: shown at the bound, which the store writes.
    QTest::newRow("husband -1") << E::Plain << husband << kHusband << -1 << 0 << QString() << 0;
    // One past the top: 500 is shown as 499, and 499 is what the store writes even though nobody
    // typed it.
    QTest::newRow("husband 500") << E::Pk << husband << kHusband << 500 << 499 << QString() << 499;
    QTest::newRow("father -1") << E::Pk << father << kFather << -1 << 0 << QString() << 0;
    QTest::newRow("father -7") << E::Plain << father << kFather << -7 << 0 << QString() << 0;
    QTest::newRow("father 10000") << E::Plain << father << kFather << 10000 << 9999 << QString()
                                  << 9999;
    QTest::newRow("marriage -1") << E::Plain << marriage << kMarriage << -1 << 0 << QString() << 0;
    QTest::newRow("marriage 1501")
        << E::Pk << marriage << kMarriage << 1501 << 1500 << QString() << 1500;
    // Changed by the user: stored as typed, inside the range.
    QTest::newRow("husband -1, typed 12")
        << E::Pk << husband << kHusband << -1 << 0 << QStringLiteral("12") << 12;
    // Typing replaces the clamped value, so 1499 is stored and neither 1501 nor the bound 1500.
    QTest::newRow("marriage 1501, typed 1499")
        << E::Plain << marriage << kMarriage << 1501 << 1500 << QStringLiteral("1499") << 1499;
}

// Shows that a number outside its range is corrected for the queen on display and left alone in a
// record that was not shown.
void TestQueenPage::numbersClampedAtTheirBounds()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, inFile);
    QFETCH(int, bound);
    QFETCH(QString, typed);
    QFETCH(int, stored);

    // Queens 10 and 11 both hold the number outside the range; only queen 10
    // is shown.
    Sample::SampleFile sample = Sample::makeSample(edition);
    const qint64 shown = queenPos(sample, kQueen) + offset;
    const qint64 unseen = queenPos(sample, kQueen + 1) + offset;
    Sample::putS16(sample.bytes, shown, qint16(inFile));
    // Queen 11 is the control case: the same number, in a record that is not selected.
    Sample::putS16(sample.bytes, unseen, qint16(inFile));
    QVERIFY(start(sample));

    QVERIFY(select(sample.queenNames.at(kQueen)));
    const auto *number = m_window->find<uctUDText>(field);
    QCOMPARE(number->value(), double(bound));
    // The tool tip has to tell the user that the number shown differs from the one in the file.
    QVERIFY(TipTellsBound(number, inFile));
    if (!typed.isEmpty()) {
        m_window->typeNumber(field, typed);
        // Once the user has typed a number the notice no longer applies, so the tip must be empty.
        QCOMPARE(number->toolTip(), QString());
    }
    QVERIFY(m_window->store({2}));
    const QByteArray after = m_window->fileBytes();
    QCOMPARE(int(Sample::s16(after, shown)), stored);
    // The correction comes with showing a record. A store that clamped all records would fail
    // here.
    QCOMPARE(int(Sample::s16(after, unseen)), inFile);
    // The number takes two bytes, so both positions may change, as they do from FF FF to 00 00 for
    // -1.
    QCOMPARE(strayChanges(sample.bytes, after,
                          [shown](qint64 i) { return i == shown || i == shown + 1; }),
             QList<qint64>{});
}

// The combo boxes know origins up to 55 and trends up to 9. Codes above these have no entry to
// select and still have to survive a store.
void TestQueenPage::unknownCodesKept_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<int>("originInFile");
    QTest::addColumn<int>("trendInFile");
    // What the user does with the two combo boxes: nothing, types over their
    // text, or picks an entry (origin 3, trend 9).
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("originStored");
    QTest::addColumn<int>("trendStored");

    using E = Sample::Edition;
    QTest::newRow("unknown codes") << E::Plain << 60 << 12 << QString() << 60 << 12;
    // 255 is the largest a byte can hold, and 10 the first trend past the known ones.
    QTest::newRow("unknown codes PK") << E::Pk << 255 << 10 << QString() << 255 << 10;
    // Both codes are known here; the text typed over them must not count as a choice.
    QTest::newRow("typed over") << E::Pk << 7 << 4 << QStringLiteral("type") << 7 << 4;
    QTest::newRow("unknown, then picked")
        << E::Plain << 60 << 12 << QStringLiteral("pick") << 3 << 9;
}

// Patches the two codes, acts on the combo boxes as the row says, leaves the queen and returns,
// and then looks at the stored bytes. Leaving commits the form, which is where an unknown code
// could get lost.
void TestQueenPage::unknownCodesKept()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(int, originInFile);
    QFETCH(int, trendInFile);
    QFETCH(QString, action);
    QFETCH(int, originStored);
    QFETCH(int, trendStored);

    Sample::SampleFile sample = Sample::makeSample(edition);
    const qint64 p = queenPos(sample, kQueen);
    Sample::putU8(sample.bytes, p + kOrigin, quint8(originInFile));
    Sample::putU8(sample.bytes, p + kTrend, quint8(trendInFile));
    QVERIFY(start(sample));

    QVERIFY(select(sample.queenNames.at(kQueen)));
    auto *origin = m_window->find<QComboBox>(QStringLiteral("cmbChiiki"));
    auto *trend = m_window->find<QComboBox>(QStringLiteral("cmbBunkakeikou"));
    // The box must be empty for an unknown code and must not be for a known one: 60 > 55 shows
    // nothing, 7 shows its entry.
    QCOMPARE(showsNothing(origin), originInFile > 55);
    QCOMPARE(showsNothing(trend), trendInFile > 9);
    if (action == QLatin1String("type")) {
        // setEditText() alters the text and not the current index. The trend text even begins with
        // a code, 00, and yet the stored trend has to remain 4.
        origin->setEditText(QStringLiteral("どこか"));
        trend->setEditText(QStringLiteral("00:農"));
    } else if (action == QLatin1String("pick")) {
        // Entries are found by the code they carry as data, so the test does not depend on the
        // order of the rows.
        origin->setCurrentIndex(origin->findData(3));
        trend->setCurrentIndex(trend->findData(9));
    }
    // Left and shown again, then stored.
    QVERIFY(select(sample.queenNames.at(kQueen + 1)));
    QVERIFY(select(sample.queenNames.at(kQueen)));
    QVERIFY(m_window->store({2}));
    const QByteArray after = m_window->fileBytes();
    QCOMPARE(int(Sample::u8(after, p + kOrigin)), originStored);
    QCOMPARE(int(Sample::u8(after, p + kTrend)), trendStored);
    QCOMPARE(strayChanges(sample.bytes, after,
                          [p](qint64 i) { return i == p + kOrigin || i == p + kTrend; }),
             QList<qint64>{});
}

// The new serial is the previous queen's plus one, held at 255: 7 gives 8, 254 gives 255, and 255
// stays 255 where a plain byte would wrap to 0.
void TestQueenPage::placeholderStoredAsCopy_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<int>("previousSerial");
    QTest::addColumn<int>("serial");
    QTest::newRow("plain 7") << Sample::Edition::Plain << 7 << 8;
    QTest::newRow("PK 7") << Sample::Edition::Pk << 7 << 8;
    QTest::newRow("plain 255") << Sample::Edition::Plain << 255 << 255;
    QTest::newRow("PK 254") << Sample::Edition::Pk << 254 << 255;
}

// Follows a new queen from the free slot to the file. The placeholder shows a copy of the queen
// before it, and it is written once it has a name.
void TestQueenPage::placeholderStoredAsCopy()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(int, previousSerial);
    QFETCH(int, serial);

    // Queen 58 is the last named one before the gap; 59 is the first free slot.
    Sample::SampleFile sample = Sample::makeSample(edition);
    const qint64 prev = queenPos(sample, 58);
    const qint64 p = queenPos(sample, 59);
    // The new serial is derived from this byte, so it is set before the load.
    Sample::putU8(sample.bytes, prev + kSerial, quint8(previousSerial));
    QVERIFY(start(sample));
    const QByteArray &b = sample.bytes;

    // Shown like queen 58, under the placeholder name and number 59.
    QVERIFY(select(kPlaceholder));
    QCOMPARE(shownIndex(), QStringLiteral("59"));
    QCOMPARE(m_window->find<QLineEdit>(QStringLiteral("txtKisakiNo"))->text(),
             QStringLiteral("59"));
    // Slot 59 has no queen of its own, so the husband shown has to be that of queen 58.
    QCOMPARE(m_window->find<uctUDText>(QStringLiteral("uctOttoManNo"))->value(),
             double(Sample::s16(b, prev + kHusband)));

    // Never named, it is not written.
    QVERIFY(m_window->store({2}));
    // Looking at the placeholder and storing must not create a record out of the copied values.
    QCOMPARE(m_window->fileBytes(), sample.bytes);

    // Named, it is written in full as a copy of queen 58.
    const QString name = QStringLiteral("新しい后");
    // Selected anew, so that the rename below certainly applies to slot 59 after the store.
    QVERIFY(select(kPlaceholder));
    m_window->type(QStringLiteral("txtKisakiName"), name);
    m_window->click(QStringLiteral("cmdKisakiNameChange"));
    QCOMPARE(m_list->currentItem()->text(), name);
    QVERIFY(m_window->store({2}));
    const QByteArray after = m_window->fileBytes();
    QCOMPARE(int(Sample::u8(after, p + kSerial)), serial);
    // From here on the fields are compared with the sample as it was before the store, at queen
    // 58's position.
    QCOMPARE(Sample::u8(after, p + kFace), Sample::u8(b, prev + kFace));
    const QByteArray encoded = Sample::sjis(name);
    // The four characters take two bytes each in Shift-JIS, so 8 name bytes and the 0 byte behind
    // them are checked.
    QCOMPARE(after.mid(p, encoded.size() + 1), encoded + QByteArray(1, '\0'));
    // These are the single-byte fields; the loop after it reads the two-byte ones.
    for (int offset : {kOrigin, kTrend, kPregnancy}) {
        QCOMPARE(Sample::u8(after, p + offset), Sample::u8(b, prev + offset));
    }
    for (int offset : {kHusband, kFather, kMarriage}) {
        QCOMPARE(Sample::s16(after, p + offset), Sample::s16(b, prev + offset));
    }
    // The whole record of queen 59 may change, including name bytes past the 0, but nothing in her
    // neighbours' records.
    QCOMPARE(strayChanges(sample.bytes, after, [&](qint64 i) { return inQueen(sample, 59, i); }),
             QList<qint64>{});

    // The new queen is listed and shown; the next free slot is the placeholder.
    QCOMPARE(m_list->currentItem()->text(), name);
    QCOMPARE(shownIndex(), QStringLiteral("59"));
    QVERIFY(select(kPlaceholder));
    // Slot 59 is taken now, so the placeholder moves on to 60.
    QCOMPARE(shownIndex(), QStringLiteral("60"));
}

// Covers both label forms, since the entry's text and its place in the list are built differently
// in each.
void TestQueenPage::rename_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<int>("queen");
    QTest::newRow("names") << Sample::Edition::Plain << false << kQueen;
    QTest::newRow("names PK") << Sample::Edition::Pk << false << kQueen;
    // Queen 150 comes after the unnamed queens 60 to 149.
    QTest::newRow("numbered") << Sample::Edition::Pk << true << 150;
    QTest::newRow("numbered plain") << Sample::Edition::Plain << true << kQueen;
}

// Tries names that are taken, then one that is too long, and then stores twice, first without and
// then with the queens' write box. In all these steps the entry has to keep its queen and the list
// its length.
void TestQueenPage::rename()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(bool, numbered);
    QFETCH(int, queen);

    const Sample::SampleFile sample = Sample::makeSample(edition);
    QVERIFY(start(sample));
    if (numbered) {
        m_window->click(QStringLiteral("cmdKisakiSort"));
    }
    // Builds the text the list should show, so queen 10 becomes "010:" and her name in the
    // numbered form and the bare name otherwise.
    const auto label = [numbered](int q, const QString &name) {
        return numbered ? QStringLiteral("%1:").arg(q, 3, 10, QLatin1Char('0')) + name : name;
    };
    const QString oldName = sample.queenNames.at(queen);
    QVERIFY(select(label(queen, oldName)));
    const int count = m_list->count();
    // A reference to the window's live list, not a copy; it is cleared before an attempt so that
    // earlier messages do not count.
    auto &messages = m_window->prompts().messages;
    const QString refused = QStringLiteral("その名前は既に使われています。");

    // Her own name and another queen's name are refused.
    for (const QString &taken : {oldName, sample.queenNames.at(3)}) {
        messages.clear();
        m_window->type(QStringLiteral("txtKisakiName"), taken);
        m_window->click(QStringLiteral("cmdKisakiNameChange"));
        QCOMPARE(messages, QStringList{refused});
        QCOMPARE(m_list->count(), count);
        // A refused name must leave both the entry's label and the selection as they were.
        QCOMPARE(m_list->currentItem()->text(), label(queen, oldName));
    }

    // Ten characters keep their first eight, then the spaces go.
    messages.clear();
    m_window->type(QStringLiteral("txtKisakiName"), QStringLiteral(" アイウエオカキクケコ"));
    m_window->click(QStringLiteral("cmdKisakiNameChange"));
    // The cut comes before the trimming. The first eight characters are the space and seven
    // letters, and without the space seven remain; trimming first would have left eight.
    const QString stored = QStringLiteral("アイウエオカキ");
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_list->count(), count);
    QCOMPARE(m_list->currentItem()->text(), label(queen, stored));
    QCOMPARE(shownIndex(), QString::number(queen));
    QCOMPARE(m_window->find<QLineEdit>(QStringLiteral("txtKisakiName"))->text(), stored);
    // The old label must be gone, which shows that the entry was changed or replaced and not added
    // to.
    QVERIFY(m_list->findItems(label(queen, oldName), Qt::MatchExactly).isEmpty());
    // Its sorted place.
    const int row = m_list->currentRow();
    // The first row has no entry above it and the last none below, so these comparisons are made
    // only where a neighbour exists.
    if (row > 0) {
        QVERIFY(!JapaneseOrder::before(m_list->item(row)->text(), m_list->item(row - 1)->text()));
    }
    if (row + 1 < count) {
        QVERIFY(!JapaneseOrder::before(m_list->item(row + 1)->text(), m_list->item(row)->text()));
    }

    // Not stored while ckWrite(2) is unchecked: the old name is back.
    QVERIFY(m_window->store({4}));
    QCOMPARE(m_window->fileBytes(), sample.bytes);
    // Storing reads the file again, and with the queens left out the rename made in memory is
    // lost.
    QCOMPARE(m_list->findItems(label(queen, oldName), Qt::MatchExactly).size(), 1);

    // Stored with it: the name, its 0 byte, and nothing else.
    QVERIFY(select(label(queen, oldName)));
    m_window->type(QStringLiteral("txtKisakiName"), stored);
    m_window->click(QStringLiteral("cmdKisakiNameChange"));
    QVERIFY(m_window->store({2}));
    const QByteArray after = m_window->fileBytes();
    const qint64 p = queenPos(sample, queen);
    const QByteArray encoded = Sample::sjis(stored);
    QCOMPARE(after.mid(p, encoded.size() + 1), encoded + QByteArray(1, '\0'));
    // Seven characters make 14 bytes, so positions p to p + 14 may change, the last being the 0
    // byte. What remains of a longer old name behind it has to stay as it was.
    QCOMPARE(strayChanges(sample.bytes, after,
                          [p, &encoded](qint64 i) { return i >= p && i <= p + encoded.size(); }),
             QList<qint64>{});
    QCOMPARE(m_list->currentItem()->text(), label(queen, stored));
    QCOMPARE(shownIndex(), QString::number(queen));
}

// Both label forms are needed, because two equal names are equal entries in one form and distinct
// ones in the other.
void TestQueenPage::duplicateNamesShowTheFirstQueen_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<bool>("numbered");
    QTest::newRow("names") << Sample::Edition::Plain << false;
    QTest::newRow("numbered") << Sample::Edition::Pk << true;
}

// With two queens of one name, either entry leads to the queen with the lower number.
void TestQueenPage::duplicateNamesShowTheFirstQueen()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(bool, numbered);

    // Queen 12 takes the name of queen 3.
    Sample::SampleFile sample = Sample::makeSample(edition);
    const QString name = sample.queenNames.at(3);
    // The name is put into the file's bytes because the page itself refuses a name already in use.
    Sample::putName(sample.bytes, queenPos(sample, 12), name);
    QVERIFY(start(sample));
    if (numbered) {
        m_window->click(QStringLiteral("cmdKisakiSort"));
    }
    const QString first = numbered ? QStringLiteral("003:") + name : name;
    const QString second = numbered ? QStringLiteral("012:") + name : name;
    // Numbered labels differ in their prefix, so they take two searches; bare names are found
    // together by one.
    const QList<QListWidgetItem *> entries = numbered
                                                 ? m_list->findItems(first, Qt::MatchExactly) +
                                                       m_list->findItems(second, Qt::MatchExactly)
                                                 : m_list->findItems(name, Qt::MatchExactly);
    QCOMPARE(entries.size(), 2);
    for (QListWidgetItem *entry : entries) {
        m_list->setCurrentItem(entry);
        // Holds for the entry "012:" as well: although its label carries the number 12, queen 3 is
        // shown.
        QCOMPARE(shownIndex(), QStringLiteral("3"));
        QCOMPARE(m_window->find<QLineEdit>(QStringLiteral("txtKisakiNo"))->text(),
                 QStringLiteral("3"));
    }
}

// QTEST_MAIN sets up the application object that widgets need and runs the slots. The .moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestQueenPage)
#include "tst_queenpage.moc"
