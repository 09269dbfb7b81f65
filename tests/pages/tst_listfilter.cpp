/*
 * Types into the filter boxes of the lists and checks which entries stay visible, and how
 * choosing, storing, reloading, sorting and renaming behave while a filter is typed. Filtering
 * hides items without removing them, so shownEntries() and allEntries() give the two views the
 * tests compare. clickEntry() sends a real mouse click, so a choice takes the same path as a
 * user's. The last test is apart from filtering: it measures texts in the real fonts and style to
 * see that lists and name boxes are wide enough.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

using namespace vz4;

// Lets an edition be held in a QVariant, as the columns of the test data are. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// Record numbers, which index cityNames and the records in the file. They are not rows of the
// list, so tests go from number to name and look up the entry by its text.
constexpr int kLondon = 0;
constexpr int kParis = 1;
constexpr int kRoma = 4;
// Byte offset of a 16-bit value, added to cityPos().
constexpr int kMoney = 25; // in a city record

QStringList shownEntries(const QListWidget *list)
{
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isHidden()) {
            shown << list->item(row)->text();
        }
    }
    return shown;
}

// Counts hidden items too, so it shows whether a filter removed or reordered anything.
QStringList allEntries(const QListWidget *list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row) {
        all << list->item(row)->text();
    }
    return all;
}

// Chooses the entry as a click on it does.
void clickEntry(QListWidget *list, const QString &text)
{
    // Of several equal entries the first is clicked. A missing one prints a warning and clicks
    // nothing, which leaves it to the caller's next checks to fail.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        qWarning("no entry %s", qPrintable(text));
        return;
    }
    // An item scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it. The click goes to the viewport because that is the widget that receives an item
    // view's mouse events.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

qint64 cityPos(const Sample::SampleFile &sample, int city)
{
    // For Rome, record 4, this is cityBase + 4 * cityStride.
    return sample.layout.cityBase + qint64(city) * sample.layout.cityStride;
}

} // namespace

class TestListFilter : public QObject
{
    Q_OBJECT

private slots:
    void filterFoldsKanaWidthAndCase_data();
    void filterFoldsKanaWidthAndCase();
    void choosingThroughTheFilterCommitsAndStores_data();
    void choosingThroughTheFilterCommitsAndStores();
    void sortAndRenameWithAFilterTyped_data();
    void sortAndRenameWithAFilterTyped();
    void listsAndNameBoxesHoldTheirLongestNames_data();
    void listsAndNameBoxesHoldTheirLongestNames();
};

void TestListFilter::filterFoldsKanaWidthAndCase_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("contained"); // the entries shown contain this

    struct Case
    {
        const char *row;
        const char *list;
        const char *filter;
        const char *typed;
        const char *contained;
    };
    // The typed text is in another script, width or case than the entry in most rows, while the
    // last column is spelled as the list spells it. "201:" keeps the colon, so typing 201 may show
    // the entry numbered 201 but not one that merely has those digits elsewhere. The row with xyz
    // expects no entry at all.
    const Case cases[] = {
        {"city in hiragana", "lstCity", "txtCityFilter", "ろーま", "ローマ"},
        {"city in half-width kana", "lstCity", "txtCityFilter", "ﾛﾝﾄﾞﾝ", "ロンドン"},
        {"general in hiragana", "lstMan", "txtManFilter", "ちんぎす", "チンギス"},
        {"generals of one name", "lstMan", "txtManFilter", "義時", "義時"},
        {"queen in hiragana", "lstKisaki", "txtKisakiFilter", "いざべら", "イザベラ"},
        {"standby by number", "lstTaikiB", "txtTaikiBFilter", "201", "201:"},
        {"standby by full-width number", "lstTaikiB", "txtTaikiBFilter", "２０１", "201:"},
        {"standby by name", "lstTaikiB", "txtTaikiBFilter", "新田", "新田"},
        {"nothing found", "lstCity", "txtCityFilter", "ｘｙｚ", "xyz"},
    };
    for (Sample::Edition edition : {Sample::Edition::Plain, Sample::Edition::Pk}) {
        const char *prefix = edition == Sample::Edition::Pk ? "pk" : "plain";
        for (const Case &c : cases) {
            // The nine cases run for both editions, giving 18 rows named like "pk queen in
            // hiragana". The texts with Japanese in them are read as UTF-8.
            QTest::addRow("%s %s", prefix, c.row)
                << edition << QString::fromLatin1(c.list) << QString::fromLatin1(c.filter)
                << QString::fromUtf8(c.typed) << QString::fromUtf8(c.contained);
        }
    }
}

void TestListFilter::filterFoldsKanaWidthAndCase()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, list);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, contained);

    Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    auto *entries = w.find<QListWidget>(list);
    // Taken before anything is typed, as the measure for order, content and selection afterwards.
    const QStringList all = allEntries(entries);
    const int current = entries->currentRow();

    // Every entry that contains the text, and no other, in the list's order;
    // the selection stays where it was.
    w.type(filter, typed);
    // The expected entries come from a plain contains() on the list's own spelling, so the test
    // does not lean on the folding it checks.
    QStringList expected;
    for (const QString &entry : all) {
        if (entry.contains(contained)) {
            expected << entry;
        }
    }
    QCOMPARE(shownEntries(entries), expected);
    // At least one entry must be hidden, or a filter that does nothing could pass. The current row
    // may itself be among the hidden ones and still has to stay current.
    QVERIFY(expected.size() < all.size());
    QCOMPARE(allEntries(entries), all);
    QCOMPARE(entries->currentRow(), current);

    // An empty filter shows the whole list again.
    w.type(filter, QString());
    QCOMPARE(shownEntries(entries), all);
}

void TestListFilter::choosingThroughTheFilterCommitsAndStores_data()
{
    addEditions();
}

void TestListFilter::choosingThroughTheFilterCommitsAndStores()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    auto *cities = w.find<QListWidget>(QStringLiteral("lstCity"));
    const QString london = sample.cityNames.at(kLondon);
    const QString roma = sample.cityNames.at(kRoma);

    // London edited, then hidden by the filter: choosing Rome commits it.
    clickEntry(cities, london);
    w.typeNumber(QStringLiteral("uctMoney"), QStringLiteral("12345"));
    w.type(QStringLiteral("txtCityFilter"), QStringLiteral("ろーま"));
    // London is now hidden with its edit still only in the field, so the click on Rome has to
    // commit a record whose entry cannot be seen.
    QCOMPARE(shownEntries(cities), QStringList{roma});
    clickEntry(cities, roma);
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCityIndex"))->text(), QString::number(kRoma));
    // No other entry is chosen after this edit, so it is up to the store to commit it.
    w.typeNumber(QStringLiteral("uctMoney"), QStringLiteral("23456"));

    // A store with the filter typed writes both and shows Rome again, filtered.
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::u16(after, cityPos(sample, kLondon) + kMoney), quint16(12345));
    QCOMPARE(Sample::u16(after, cityPos(sample, kRoma) + kMoney), quint16(23456));
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCityFilter"))->text(), QStringLiteral("ろーま"));
    QCOMPARE(shownEntries(cities), QStringList{roma});
    QCOMPARE(cities->currentItem()->text(), roma);
    // The store loads the file again, so this value has been written and read back.
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctMoney"))->value(), 23456.0);

    // "再読込" keeps the filter; the first entry it shows is chosen.
    w.type(QStringLiteral("txtCityFilter"), QStringLiteral("ﾛﾝﾄﾞﾝ"));
    w.click(QStringLiteral("cmdRead"));
    QCOMPARE(shownEntries(cities), QStringList{london});
    QCOMPARE(cities->currentItem()->text(), london);
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCityIndex"))->text(), QString::number(kLondon));
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctMoney"))->value(), 12345.0);
}

void TestListFilter::sortAndRenameWithAFilterTyped_data()
{
    addEditions();
}

void TestListFilter::sortAndRenameWithAFilterTyped()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);

    // "ソート順" reads the file again: the numbered entries the filter finds,
    // the first of them shown.
    w.openTab(1);
    auto *generals = w.find<QListWidget>(QStringLiteral("lstMan"));
    w.type(QStringLiteral("txtManFilter"), QStringLiteral("ほうじょう"));
    QVERIFY(shownEntries(generals).isEmpty()); // the names are kanji: 北条
    w.type(QStringLiteral("txtManFilter"), QStringLiteral("北条"));
    // Counted from the sample's names and not from the list, so it is an independent measure of
    // how many entries the filter must show after the sort.
    const int named = int(std::count_if(sample.generalNames.cbegin(), sample.generalNames.cend(),
                                        [](const QString &n) { return n.startsWith("北条"); }));
    w.click(QStringLiteral("cmdManSort"));
    const QStringList shown = shownEntries(generals);
    QCOMPARE(shown.size(), named);
    for (const QString &entry : shown) {
        QVERIFY2(entry.contains(QLatin1Char(':')) && entry.contains(QStringLiteral("北条")),
                 qPrintable(entry));
    }
    QCOMPARE(generals->currentItem()->text(), shown.first());
    // section() from field 1 takes everything after the first colon: "12:北条" gives "北条", and a
    // further colon would stay in the name.
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtManName"))->text(),
             shown.first().section(QLatin1Char(':'), 1));

    // A city renamed to Latin letters is found in any case and width.
    w.openTab(0);
    auto *cities = w.find<QListWidget>(QStringLiteral("lstCity"));
    // Paris is chosen before the filter hides it. It stays the current entry while hidden, so the
    // rename below applies to it.
    clickEntry(cities, sample.cityNames.at(kParis));
    w.type(QStringLiteral("txtCityFilter"), QStringLiteral("ｐａｒｉｓ"));
    QVERIFY(shownEntries(cities).isEmpty());
    w.type(QStringLiteral("txtCityNameEdit"), QStringLiteral("Paris"));
    w.click(QStringLiteral("cmdCityChange"));
    // The filter is not typed again after the rename, so the new name must have been tested
    // against the text already in the box.
    QCOMPARE(shownEntries(cities), QStringList{QStringLiteral("Paris")});
    QCOMPARE(cities->currentItem()->text(), QStringLiteral("Paris"));
    w.type(QStringLiteral("txtCityFilter"), QStringLiteral("PARIS"));
    QCOMPARE(shownEntries(cities), QStringList{QStringLiteral("Paris")});
}

void TestListFilter::listsAndNameBoxesHoldTheirLongestNames_data()
{
    addEditions();
}

void TestListFilter::listsAndNameBoxesHoldTheirLongestNames()
{
    QFETCH(Sample::Edition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    const QSize defaultSize = w.window()->size();

    // Every entry of every list fits its list at the window's default size:
    // the text and the item's margins in the list's visible width.
    const auto checkLists = [&] {
        auto *tabs = w.find<QTabWidget>(QStringLiteral("stbForm"));
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            // Gives the event loop a turn, so the lists of the opened tab have their laid-out
            // width when they are measured.
            QTest::qWait(1);
            for (QListWidget *list : tabs->widget(t)->findChildren<QListWidget *>()) {
                // Qt's styles keep the focus frame margin plus one pixel on each side of an item's
                // text: a metric of 2 gives 6 pixels in all.
                const int margin =
                    2 *
                    (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
                for (int row = 0; row < list->count(); ++row) {
                    const QString text = list->item(row)->text();
                    const int needed = list->fontMetrics().horizontalAdvance(text) + margin;
                    QVERIFY2(needed <= list->viewport()->width(),
                             qPrintable(QStringLiteral("%1: %2 needs %3 of %4")
                                            .arg(list->objectName(), text)
                                            .arg(needed)
                                            .arg(list->viewport()->width())));
                }
            }
        }
    };
    checkLists();
    if (QTest::currentTestFailed()) {
        return;
    }
    // The numbered labels of generals and queens too.
    w.openTab(1);
    w.click(QStringLiteral("cmdManSort"));
    w.openTab(2);
    w.click(QStringLiteral("cmdKisakiSort"));
    checkLists();
    // A window that had grown would give the lists more room, and the widths measured would not be
    // those of the default size.
    QCOMPARE(w.window()->size(), defaultSize);

    // A name box shows a name of the table's most characters whole.
    struct NameBox
    {
        const char *name;
        int tab;
        int characters;
    };
    // The most characters a troop name may have depends on the edition; the other limits in the
    // table hold for both.
    const int troopLimit = edition == Sample::Edition::Pk ? 6 : 5;
    for (const NameBox &b :
         {NameBox{"txtCityNameEdit", 0, 10}, NameBox{"txtManName", 1, 8},
          NameBox{"txtKisakiName", 2, 8}, NameBox{"txtBunkakenName", 3, 7},
          NameBox{"txtHeikaName", 3, troopLimit}, NameBox{"txtCountryName", 4, 9}}) {
        w.openTab(b.tab);
        auto *box = w.find<QLineEdit>(QString::fromLatin1(b.name));
        const QString longest(b.characters, QChar(0x30F4)); // ヴ
        box->setText(longest);
        // Not scrolled: from its first character to its end the cursor moves
        // over the whole text, and stays inside the box.
        const auto cursorX = [box](int position) {
            box->setCursorPosition(position);
            return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        const int start = cursorX(0);
        const int end = cursorX(int(longest.size()));
        // If the text scrolls, the cursor travels less than the text is wide: with 120 pixels of
        // text and 100 of room it covers about 100, short of the 119 asked for. One pixel is
        // allowed for rounding.
        QVERIFY2(end - start >= box->fontMetrics().horizontalAdvance(longest) - 1, b.name);
        QVERIFY2(end < box->contentsRect().right(), b.name);
    }
}

QTEST_MAIN(TestListFilter)
#include "tst_listfilter.moc"
