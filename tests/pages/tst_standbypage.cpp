/*
 * Checks the page for the standby generals against a table of 100 five-byte entries. Expected
 * values are read straight from the sample's bytes, the page is worked through its list and
 * fields, and stores are judged by comparing the file before and after. Three numberings meet here
 * and must not be mixed up: the row in the list, the entry in the table and the general's number,
 * which the page uses to find the entry to show. start() has to come first in a test, since the
 * other helpers reach into the window it creates.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

using namespace vz4;

Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// Shown in place of a name for a free slot of the general table; in the sample that slot is
// general 300.
const QString kPlaceholder = QStringLiteral("＊＊未設定＊＊");

// An entry is five bytes: the general's number (signed, 2 bytes), the year at +2 (signed, 2 bytes)
// and the city at +4 (1 byte). Entry 3 therefore starts 15 bytes behind the base.
qint64 entryPos(const Sample::Layout &l, int entry)
{
    return l.standbyBase + qint64(entry) * 5;
}

int generalOf(const Sample::SampleFile &s, int entry)
{
    return Sample::s16(s.bytes, entryPos(s.layout, entry));
}

// Builds the text of a list row with the number padded to three digits, so general 5 gives "005:"
// and the name. The name is appended after arg() has run, so a percent sign in it is not taken for
// a place marker.
QString label(int general, const QString &name)
{
    return QStringLiteral("%1:").arg(general, 3, 10, QLatin1Char('0')) + name;
}

} // namespace

class TestStandbyPage : public QObject
{
    Q_OBJECT

private slots:
    void listsEntriesInOrder_data() { addEditions(); }
    void listsEntriesInOrder();
    void lookupGoesByGeneralNumber();
    void nameComesFromTheGeneralsNow();
    void typedNumbersAreRounded_data();
    void typedNumbersAreRounded();
    void storeWritesYearAndCityOnly_data() { addEditions(); }
    void storeWritesYearAndCityOnly();
    void tableWithoutPatternIsLeftAlone();
    void singleEntryShowsNothing();

private:
    // Qt Test runs the test functions on one object, so the window of the previous test stays in
    // m_w until this call replaces it.
    PageWindow &start(const Sample::SampleFile &sample);
    QListWidget *list() const { return m_w->find<QListWidget>(QStringLiteral("lstTaikiB")); }
    QString text(const QString &box) const { return m_w->find<QLineEdit>(box)->text(); }
    double value(const QString &field) const { return m_w->find<uctUDText>(field)->value(); }
    // Selects the row-th entry whose text is text.
    bool select(const QString &text, int nth = 0) const;

    std::unique_ptr<PageWindow> m_w;
};

PageWindow &TestStandbyPage::start(const Sample::SampleFile &sample)
{
    m_w = std::make_unique<PageWindow>();
    m_w->start(sample);
    return *m_w;
}

// nth counts from zero among the rows with exactly this text, as two entries can name the same
// general. With too few matches the selection stays as it was and the false result fails the
// caller's QVERIFY.
bool TestStandbyPage::select(const QString &text, int nth) const
{
    const QList<QListWidgetItem *> found = list()->findItems(text, Qt::MatchExactly);
    if (found.size() <= nth) {
        return false;
    }
    list()->setCurrentItem(found.at(nth));
    return true;
}

void TestStandbyPage::listsEntriesInOrder()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    start(sample);

    auto *frame = m_w->find<QGroupBox>(QStringLiteral("fraTaikiB"));
    QCOMPARE(frame->title(), QStringLiteral("待機武将"));
    QVERIFY(m_w->find<QTabWidget>(QStringLiteral("stbForm"))->widget(3)->isAncestorOf(frame));
    for (const char *name : {"lstTaikiB", "txtTaikiBNo", "txtTaikiBName", "uctTaikiBTouzyouNen",
                             "uctTaikiBCityNo", "txtTaikiBIndex", "ckWrite(8)"}) {
        QVERIFY2(frame->isAncestorOf(m_w->find<QWidget>(QString::fromLatin1(name))), name);
    }
    QStringList labels;
    for (const QLabel *l : frame->findChildren<QLabel *>()) {
        labels << l->text();
    }
    for (const char *caption : {"将軍No", "名前", "登場年", "登場都市No"}) {
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    }
    QVERIFY(!m_w->find<QLineEdit>(QStringLiteral("txtTaikiBNo"))->isEnabled());
    QVERIFY(!m_w->find<QLineEdit>(QStringLiteral("txtTaikiBName"))->isEnabled());
    // isHidden() holds for a widget that was itself hidden, whereas !isVisible() would also hold
    // for a field that merely sits on a tab not in front.
    QVERIFY(m_w->find<QLineEdit>(QStringLiteral("txtTaikiBIndex"))->isHidden());

    // Entry order, the general's name at the load: the placeholder text for the
    // general table's free slot, nothing for an unnamed general; numbers outside
    // the general table are not listed.
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        const int g = generalOf(sample, i);
        if (g >= 0 && g < 500) {
            expected << label(g, g == 300 ? kPlaceholder : sample.generalNames.at(g));
        }
    }
    // Guards the expectation itself: four of the 100 entries must name a general outside 0 to 499,
    // or the skipping would go untested.
    QCOMPARE(expected.size(), 96);
    QStringList shown;
    for (int row = 0; row < list()->count(); ++row) {
        shown << list()->item(row)->text();
    }
    QCOMPARE(shown, expected);
    // Makes sure that the unnamed general and the free slot really occur in the list that was just
    // compared.
    QVERIFY(shown.contains(QStringLiteral("450:")));
    QVERIFY(shown.contains(QStringLiteral("300:") + kPlaceholder));

    // The first entry is shown.
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("0"));
    QCOMPARE(text(QStringLiteral("txtTaikiBNo")), QString::number(generalOf(sample, 0)));
    QCOMPARE(text(QStringLiteral("txtTaikiBName")), sample.generalNames.at(generalOf(sample, 0)));
    QCOMPARE(value(QStringLiteral("uctTaikiBTouzyouNen")),
             double(Sample::s16(sample.bytes, entryPos(sample.layout, 0) + 2)));
    QCOMPARE(value(QStringLiteral("uctTaikiBCityNo")),
             double(Sample::u8(sample.bytes, entryPos(sample.layout, 0) + 4)));
}

void TestStandbyPage::lookupGoesByGeneralNumber()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    start(sample);
    const QString twoHundred = label(200, sample.generalNames.at(200));
    // Entries 0 and 95 both name general 200: either shows entry 0.
    QVERIFY(select(label(201, sample.generalNames.at(201))));
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("1"));
    QVERIFY(select(twoHundred, 1));
    QCOMPARE(list()->currentRow(), 95 - 2); // entries 92 and 93 are not listed
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("0"));

    QVERIFY(select(QStringLiteral("450:")));
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("91"));
    QCOMPARE(text(QStringLiteral("txtTaikiBNo")), QStringLiteral("450"));
    QVERIFY(text(QStringLiteral("txtTaikiBName")).isEmpty());
    QVERIFY(select(QStringLiteral("300:") + kPlaceholder));
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("90"));
    QCOMPARE(text(QStringLiteral("txtTaikiBName")), kPlaceholder);
    // General 0 is a valid number and must not be taken for an empty entry.
    QVERIFY(select(label(0, sample.generalNames.at(0))));
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("98"));
}

void TestStandbyPage::nameComesFromTheGeneralsNow()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    start(sample);
    // General 205 renamed on the general page and not stored.
    auto *generals = m_w->find<QListWidget>(QStringLiteral("lstMan"));
    generals->setCurrentItem(
        generals->findItems(sample.generalNames.at(205), Qt::MatchExactly).first());
    m_w->type(QStringLiteral("txtManName"), QStringLiteral("改名武将"));
    m_w->click(QStringLiteral("cmdNameChange"));
    QVERIFY(m_w->prompts().messages.isEmpty());

    // The list keeps the label built at the load, so the row is still found by the old name, while
    // the name field reads the general as it is now, renamed but not stored.
    const QString entry = label(205, sample.generalNames.at(205));
    QVERIFY(select(entry));
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("5"));
    QCOMPARE(text(QStringLiteral("txtTaikiBName")), QStringLiteral("改名武将"));
    QCOMPARE(list()->currentItem()->text(), entry);
}

// Halves go to the even neighbour: 1234.5 becomes 1234 but 1235.5 becomes 1236, and 12.5 becomes
// 12 but 13.5 becomes 14. Both directions are needed, as rounding halves up would pass the second
// row and cutting off the fraction would pass the first and third.
void TestStandbyPage::typedNumbersAreRounded_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("city");
    QTest::addColumn<int>("storedYear");
    QTest::addColumn<int>("storedCity");
    QTest::newRow("half down to even") << "1234.5"
                                       << "12.5" << 1234 << 12;
    QTest::newRow("half up to even") << "1235.5"
                                     << "13.5" << 1236 << 14;
    QTest::newRow("below a half") << "1100.49"
                                  << "7.2" << 1100 << 7;
}

void TestStandbyPage::typedNumbersAreRounded()
{
    QFETCH(QString, year);
    QFETCH(QString, city);
    QFETCH(int, storedYear);
    QFETCH(int, storedCity);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    start(sample);
    const qint64 p = entryPos(sample.layout, 3);
    // Row and entry numbers agree up to 91, because the first unlisted entry is 92; row 3 is thus
    // entry 3.
    list()->setCurrentRow(3);
    m_w->typeNumber(QStringLiteral("uctTaikiBTouzyouNen"), year);
    m_w->typeNumber(QStringLiteral("uctTaikiBCityNo"), city);
    // Leaving the row takes the typed numbers over before the store.
    list()->setCurrentRow(4);
    const QByteArray before = m_w->fileBytes();
    QVERIFY(m_w->store({8}));
    const QByteArray after = m_w->fileBytes();
    QCOMPARE(int(Sample::s16(after, p + 2)), storedYear);
    QCOMPARE(int(Sample::u8(after, p + 4)), storedCity);
    // The range p + 2 to p + 4 covers year and city. A change to the general's number at p or p +
    // 1 would turn up in the list of stray offsets.
    QCOMPARE(strayChanges(before, after, [p](qint64 i) { return i >= p + 2 && i <= p + 4; }),
             QList<qint64>{});
}

void TestStandbyPage::storeWritesYearAndCityOnly()
{
    QFETCH(Sample::Edition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    const Sample::Layout &l = sample.layout;
    // Entries 5 and 6 beyond both ranges: 5 is only viewed, 6 gets a new year;
    // both store the bounds they showed.
    for (int entry : {5, 6}) {
        // The sample has to be altered before start(), which hands its bytes to the window. The
        // ranges end at year 1500 and city 80.
        Sample::putS16(sample.bytes, entryPos(l, entry) + 2, 1600);
        Sample::putU8(sample.bytes, entryPos(l, entry) + 4, 81);
    }
    // Entries 92 and 93 (general numbers -1 and 600) are not listed.
    QCOMPARE(generalOf(sample, 92), -1);
    QCOMPARE(generalOf(sample, 93), 600);
    start(sample);
    const QByteArray before = m_w->fileBytes();

    list()->setCurrentRow(5);
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("5"));
    QCOMPARE(value(QStringLiteral("uctTaikiBTouzyouNen")), 1500.0);
    QCOMPARE(value(QStringLiteral("uctTaikiBCityNo")), 80.0);
    // The field shows the bound, so its tooltip has to tell the number that is really in the file.
    QVERIFY(TipTellsBound(m_w->find<uctUDText>(QStringLiteral("uctTaikiBTouzyouNen")), 1600));
    QVERIFY(TipTellsBound(m_w->find<uctUDText>(QStringLiteral("uctTaikiBCityNo")), 81));
    list()->setCurrentRow(6);
    m_w->typeNumber(QStringLiteral("uctTaikiBTouzyouNen"), QStringLiteral("1400"));
    // Entry 9 is edited and not left again, so the store itself has to pick up what is still in
    // the fields.
    list()->setCurrentRow(9);
    m_w->typeNumber(QStringLiteral("uctTaikiBTouzyouNen"), QStringLiteral("1333"));
    QVERIFY(m_w->store({8}));
    const QByteArray after = m_w->fileBytes();

    const qint64 p5 = entryPos(l, 5);
    const qint64 p6 = entryPos(l, 6);
    const qint64 p9 = entryPos(l, 9);
    QCOMPARE(Sample::s16(after, p5 + 2), qint16(1500));
    QCOMPARE(Sample::u8(after, p5 + 4), quint8(80));
    QCOMPARE(Sample::s16(after, p6 + 2), qint16(1400));
    QCOMPARE(Sample::u8(after, p6 + 4), quint8(80));
    QCOMPARE(Sample::s16(after, p9 + 2), qint16(1333));
    // Nothing else changed: not the unlisted entries, never a general number.
    QCOMPARE(strayChanges(before, after,
                          [&](qint64 i) {
                              // For entry 9 only the two year bytes are allowed. Its city lay
                              // inside the range and was not touched, so a change at p9 + 4 counts
                              // as stray.
                              return (i >= p5 + 2 && i <= p5 + 4) || (i >= p6 + 2 && i <= p6 + 4) ||
                                     i == p9 + 2 || i == p9 + 3;
                          }),
             QList<qint64>{});
    // After the store the page shows the first entry again.
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("0"));
}

void TestStandbyPage::tableWithoutPatternIsLeftAlone()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    Sample::removeStandbyPattern(sample);
    start(sample);
    QVERIFY(
        m_w->prompts().messages.contains(QStringLiteral("待機武将のアドレスが見つかりません。")));
    QCOMPARE(list()->count(), 0);
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("-1"));
    const QByteArray before = m_w->fileBytes();
    // The result of the store is not what matters here: no byte may change, and the message has to
    // name the table that was passed over.
    m_w->store({8});
    QCOMPARE(changedOffsets(before, m_w->fileBytes()), QList<qint64>{});
    QVERIFY(m_w->prompts().messages.contains(
        QStringLiteral("次の書換対象は表の位置が見つからないため書き込んでいません: 待機武将")));
}

// With a single row in the list the page selects nothing after the load, unlike with a full list,
// and the index field says -1. Setting the other 99 general numbers to -1 brings the list down to
// that one row.
void TestStandbyPage::singleEntryShowsNothing()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    for (int i = 0; i < 100; ++i) {
        if (i != 7) {
            Sample::putS16(sample.bytes, entryPos(sample.layout, i), -1);
        }
    }
    start(sample);
    QCOMPARE(list()->count(), 1);
    QCOMPARE(list()->currentRow(), -1);
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("-1"));
    // Selecting row 0 by hand shows entry 7, which proves that the index field gives the place in
    // the table and not the row.
    list()->setCurrentRow(0);
    QCOMPARE(text(QStringLiteral("txtTaikiBIndex")), QStringLiteral("7"));
    QCOMPARE(text(QStringLiteral("txtTaikiBNo")), QString::number(generalOf(sample, 7)));
}

QTEST_MAIN(TestStandbyPage)
#include "tst_standbypage.moc"
