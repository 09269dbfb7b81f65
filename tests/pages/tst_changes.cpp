/*
 * Checks the window's list of pending edits against the controls and the bytes of a sample file.
 * ChangesWindowTest starts the window on a sample and notes the file's bytes and the money of the
 * city shown first, so that a test can type a differing amount and expect the old and new values
 * in the list. One test follows the list through edits, write boxes, a jump to a record and a
 * discarding reload. The other undoes an edit and stores, which must leave the file as it was.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"
#include "userfile/exchange/FieldCaptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vz4;

namespace {

// The city the load shows first, and the offset of its money from its name.
constexpr int kAthens = 32;
constexpr int kMoney = 25;
// Part of a group's heading while the write box of its page is unchecked.
const QString kNotWritten = QStringLiteral("書き込まれません");

class ChangesWindowTest : public PageWindow
{
public:
    // The bytes are taken before any edit, so they serve as the reference for every later
    // comparison.
    explicit ChangesWindowTest(Sample::Edition edition) : sample(Sample::makeSample(edition))
    {
        start(sample);
        before = fileBytes();
        // Athens begins 32 strides after the table's base, and its money lies 25 bytes into the
        // record.
        const qint64 at =
            sample.layout.cityBase + qint64(kAthens) * sample.layout.cityStride + kMoney;
        fileMoney = Sample::u16(before, at);
    }

    double money() const { return find<uctUDText>(QStringLiteral("uctMoney"))->value(); }
    QTreeWidget *changes() const
    {
        QCoreApplication::processEvents(); // the list follows an edit once its events are handled
        return find<QTreeWidget>(QStringLiteral("lstChanges"));
    }
    // The lines of the group whose heading starts with title.
    QTreeWidgetItem *group(const QString &title) const
    {
        QTreeWidget *list = changes();
        for (int k = 0; k < list->topLevelItemCount(); ++k) {
            // A prefix is compared because the heading can also carry the kNotWritten mark.
            // Without a match the result is null, which callers must rule out before they use it.
            if (list->topLevelItem(k)->text(0).startsWith(title)) {
                return list->topLevelItem(k);
            }
        }
        return nullptr;
    }
    // The title is read from the box around the page's write check box, so the expected heading
    // follows the page's own caption.
    QString pageTitle(int target) const
    {
        return find<QCheckBox>(QStringLiteral("ckWrite(%1)").arg(target))
            ->parentWidget()
            ->property("title")
            .toString();
    }

    Sample::SampleFile sample;
    QByteArray before;
    int fileMoney = 0;
};

} // namespace

class TestChanges : public QObject
{
    Q_OBJECT

private slots:
    void listsPendingEditsOfSeveralPages_data() { addEditions(); }
    void listsPendingEditsOfSeveralPages();
    void revertPutsTheRecordBack_data();
    void revertPutsTheRecordBack();
};

void TestChanges::listsPendingEditsOfSeveralPages()
{
    QFETCH(Sample::Edition, edition);
    ChangesWindowTest w(edition);
    w.find<QCheckBox>(QStringLiteral("ckWrite(0)"))->setChecked(true);
    // Typing the amount the file already holds would be no edit, so 12346 stands in when the file
    // has 12345.
    const int typed = w.fileMoney == 12345 ? 12346 : 12345;
    w.typeNumber(QStringLiteral("uctMoney"), QString::number(typed));
    // A code is shown with its caption.
    auto *sphere = w.find<QComboBox>(QStringLiteral("cmbBunkaken"));
    // Takes the next row and wraps from the last to the first, so the code changes whatever the
    // file holds.
    const int sphereRow = (sphere->currentIndex() + 1) % sphere->count();
    sphere->setCurrentIndex(sphereRow);
    const int sphereCode = sphere->itemData(sphereRow).toInt();
    QString sphereCaption;
    for (const ValueEntry &e :
         FieldCodes(QStringLiteral("cities"), QStringLiteral("cultureSphere"))) {
        if (e.code == sphereCode) {
            sphereCaption = e.caption;
        }
    }
    QVERIFY(!sphereCaption.isEmpty());
    w.openTab(1);
    const int politics = int(w.find<uctUDText>(QStringLiteral("uctSeizi"))->value());
    // 7 is typed unless the field shows 7 already, then 8, so this is an edit in any case.
    w.typeNumber(QStringLiteral("uctSeizi"), QString::number(politics == 7 ? 8 : 7));

    w.click(QStringLiteral("cmdChanges"));
    QVERIFY(w.find<QWidget>(QStringLiteral("frmChanges"))->isVisible());
    // One group for each page with edits: cities and generals.
    QCOMPARE(w.changes()->topLevelItemCount(), 2);
    // Shown but not committed: both edits are listed, the unchecked page marked.
    QTreeWidgetItem *cities = w.group(w.pageTitle(0));
    QTreeWidgetItem *generals = w.group(w.pageTitle(1));
    QVERIFY(cities && generals);
    QVERIFY(!cities->text(0).contains(kNotWritten));
    QVERIFY(generals->text(0).contains(kNotWritten));
    QCOMPARE(cities->childCount(), 2);
    // The columns are record number, record name, field caption, value in the file and new value.
    // Money is listed before the sphere.
    QTreeWidgetItem *line = cities->child(0);
    QCOMPARE(cities->child(1)->text(2),
             FieldCaption(QStringLiteral("cities"), QStringLiteral("cultureSphere")));
    QCOMPARE(cities->child(1)->text(4),
             QStringLiteral("%1 (%2)").arg(sphereCode).arg(sphereCaption));
    QCOMPARE(line->text(0), QString::number(kAthens));
    QVERIFY(!line->text(1).isEmpty());
    QCOMPARE(line->text(2), FieldCaption(QStringLiteral("cities"), QStringLiteral("money")));
    QCOMPARE(line->text(3), QString::number(w.fileMoney));
    QCOMPARE(line->text(4), QString::number(typed));
    QCOMPARE(generals->childCount(), 1);
    QCOMPARE(generals->child(0)->text(4), QString::number(politics == 7 ? 8 : 7));

    // It follows further edits and the write boxes.
    w.openTab(0);
    w.typeNumber(QStringLiteral("uctMoney"), QString::number(typed + 1));
    // The group is looked up again after the edit instead of reusing the earlier item pointer.
    QCOMPARE(w.group(w.pageTitle(0))->child(0)->text(4), QString::number(typed + 1));
    w.find<QCheckBox>(QStringLiteral("ckWrite(1)"))->setChecked(true);
    QVERIFY(!w.group(w.pageTitle(1))->text(0).contains(kNotWritten));

    // Choosing a line shows its record on its page, after another was shown.
    auto *cityList = w.find<QListWidget>(QStringLiteral("lstCity"));
    // Moving on leaves the edited city, so its edit has to come from the committed record and not
    // from the fields.
    cityList->setCurrentRow(cityList->currentRow() + 1);
    QVERIFY(w.money() != typed + 1);
    // The other tab is brought to the front first, so that the jump back to tab 0 can be seen.
    w.openTab(1);
    QTreeWidgetItem *cityLine = w.group(w.pageTitle(0))->child(0);
    w.changes()->setCurrentItem(cityLine);
    QCOMPARE(w.find<QTabWidget>(QStringLiteral("stbForm"))->currentIndex(), 0);
    QCOMPARE(w.money(), double(typed + 1));

    // A reload that drops the edits empties the list.
    w.prompts().replies.push_back(UserPrompts::Answer::Discard);
    w.click(QStringLiteral("cmdRead"));
    QCOMPARE(w.changes()->topLevelItemCount(), 0);
    QCOMPARE(w.fileBytes(), w.before);
}

void TestChanges::revertPutsTheRecordBack_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("plain shown, list menu") << Sample::Edition::Plain << false << false;
    QTest::newRow("plain committed, menu") << Sample::Edition::Plain << true << true;
    QTest::newRow("pk committed, list menu") << Sample::Edition::Pk << true << false;
}

void TestChanges::revertPutsTheRecordBack()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(bool, committed);
    QFETCH(bool, fromMenu);
    ChangesWindowTest w(edition);
    const int typed = w.fileMoney == 12345 ? 12346 : 12345;
    w.typeNumber(QStringLiteral("uctMoney"), QString::number(typed));
    auto *cityList = w.find<QListWidget>(QStringLiteral("lstCity"));
    // Leaving the city and returning commits the edit to the record; otherwise it exists only in
    // the page's fields.
    if (committed) {
        const int row = cityList->currentRow();
        cityList->setCurrentRow(row + 1);
        cityList->setCurrentRow(row);
        QCOMPARE(w.money(), double(typed));
    }
    w.click(QStringLiteral("cmdChanges"));
    QCOMPARE(w.changes()->topLevelItemCount(), 1);

    // The same undo is reached from the window's menu or from the action attached to the city
    // list.
    if (fromMenu) {
        w.trigger(QStringLiteral("revert"));
    } else {
        cityList->findChild<QAction *>(QStringLiteral("revertShown"))->trigger();
    }
    QCOMPARE(w.money(), double(w.fileMoney));
    QCOMPARE(w.changes()->topLevelItemCount(), 0);
    // Nothing of the record is written back other than it was.
    QVERIFY(w.store({0}));
    QCOMPARE(w.fileBytes(), w.before);
}

// The generated moc source is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(TestChanges)
#include "tst_changes.moc"
