/*
 * Drives the editor window as a user would and checks what becomes of edits not yet written to the
 * file: when the window asks about them, what the answer does to the file, and how the title and
 * status bar show them. EditWindow loads a sample, keeps its bytes and picks a money value that
 * differs from the stored one, so a test can type one known edit and compare field, file and write
 * box afterwards. Answers to questions and file dialogs are queued in prompts() before the action
 * that raises them, and the texts shown are collected there for the checks. A test row builds its
 * own window, so rows do not depend on each other.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"
#include "shell/text/FileErrorText.h"
#include "support/widgets/ShownTitle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

using namespace vz4;

using SampleEdition = Sample::Edition;
using Answer = UserPrompts::Answer;
// Lets the edition travel in a test data column. The macro specializes a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// The city the load shows first (the first in Japanese order), and the
// offset of its money from its name field.
constexpr int kAthens = 32;
constexpr int kMoney = 25;

// %1 takes the bare file name without its folder; the '*' of a modified window is added by the
// checks that expect it.
const QString kCaption = QStringLiteral("タルメリア4エディタ [%1]");
const QString kStored = QStringLiteral("書込完了!!");
// The order counts too, since the tests compare the whole list. The labels differ from those of
// kWriteChoices, so a check also tells which of the two questions was asked.
const QStringList kDropChoices = {QStringLiteral("書込"), QStringLiteral("破棄"),
                                  QStringLiteral("キャンセル")};
const QStringList kWriteChoices = {QStringLiteral("書き込む"), QStringLiteral("書き込まない"),
                                   QStringLiteral("キャンセル")};

// The rows of a test's data, one set for each edition.
const std::pair<const char *, Sample::Edition> kEditions[] = {{"plain", Sample::Edition::Plain},
                                                              {"pk", Sample::Edition::Pk}};

// What the user does that would drop pending edits.
enum class Trigger { CloseButton, CloseMenu, TitleBar, Open, Drop, Reload, GeneralSort, QueenSort };
// The answer to the question, or none asked because nothing is pending.
enum class Reply { Save, Discard, Cancel, NothingPending };

} // namespace

// The unnamed namespace is closed above and opened again below just for these two lines, because
// the macro does not work inside a namespace.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Reply)

namespace {

// The window on a sample, with the money of the city shown first.
class EditWindow : public PageWindow
{
public:
    explicit EditWindow(SampleEdition edition) : sample(Sample::makeSample(edition))
    {
        // The window is started before the bytes are read, so `before` is the file as it stands
        // after loading, and a later difference comes from a store.
        start(sample);
        before = fileBytes();
        moneyPos = sample.layout.cityBase + qint64(kAthens) * sample.layout.cityStride + kMoney;
        const quint16 money = Sample::u16(before, moneyPos);
        // The typed number must differ from the stored one, or typing it would be no edit. A file
        // holding 12345 gets 12346, any other gets 12345; both lie below the field's limit of
        // 50000.
        typedMoney = money == 12345 ? 12346 : 12345;
    }

    double money() const { return find<uctUDText>(QStringLiteral("uctMoney"))->value(); }
    // Reads the snapshot taken at the start, not the file as it is now: after a successful save
    // this still gives the old money.
    double fileMoney() const { return double(Sample::u16(before, moneyPos)); }
    void editMoney() const { typeNumber(QStringLiteral("uctMoney"), QString::number(typedMoney)); }
    bool modified() const { return window()->isWindowModified(); }
    QString status() const { return find<QLabel>(QStringLiteral("lblPending"))->text(); }
    QString caption() const { return kCaption.arg(fileNameFor(sample.layout.edition)); }
    // k is the index of the page's write box; here 0 belongs to the city page and 6 to the region
    // page.
    bool writeBox(int k) const
    {
        return find<QCheckBox>(QStringLiteral("ckWrite(%1)").arg(k))->isChecked();
    }

    Sample::SampleFile sample;
    QByteArray before;
    qint64 moneyPos = 0;
    int typedMoney = 0;
};

// Gives the text of the current entry for either kind of list the pages use. With no current item,
// or a widget of another kind, the result is empty and so cannot equal a name a test looks for.
QString entryText(const QWidget *list)
{
    if (const auto *box = qobject_cast<const QListWidget *>(list)) {
        return box->currentItem() ? box->currentItem()->text() : QString();
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(list)) {
        return combo->currentText();
    }
    return QString();
}

// Sends the enter event before the drop, as a real drag does, so that the window can accept the
// drag first. The mime data lives on the stack: it outlasts both synchronous sendEvent() calls but
// not this function, so a window that opens the file later must have taken the path by then.
void dropFile(QWidget *window, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

} // namespace

// QTest runs the slots one after the other, once for each row that the matching _data slot adds.
// Slots with just the edition as data use addEditions(), which supplies the "edition" column they
// fetch.
class TestPendingEdits : public QObject
{
    Q_OBJECT

private slots:
    void everyWayOfDroppingEditsAsks_data();
    void everyWayOfDroppingEditsAsks();
    void refusedSaveStays_data() { addEditions(); }
    void refusedSaveStays();
    void writeAsksForUncheckedPages_data();
    void writeAsksForUncheckedPages();
    void writeWithNothingChecked_data() { addEditions(); }
    void writeWithNothingChecked();
    void titleAndStatusBar_data() { addEditions(); }
    void titleAndStatusBar();
    void clampAloneIsNotPending_data() { addEditions(); }
    void clampAloneIsNotPending();
    void enterInNameBoxRenames_data();
    void enterInNameBoxRenames();
};

// Crosses 2 editions, 8 triggers and 4 replies into 64 rows, named like "pk drop cancel". A new
// trigger needs an entry here and a case in both switches of the test.
void TestPendingEdits::everyWayOfDroppingEditsAsks_data()
{
    QTest::addColumn<SampleEdition>("edition");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Reply>("reply");
    const std::pair<const char *, Trigger> triggers[] = {{"閉じる", Trigger::CloseButton},
                                                         {"終了", Trigger::CloseMenu},
                                                         {"title bar", Trigger::TitleBar},
                                                         {"開く", Trigger::Open},
                                                         {"drop", Trigger::Drop},
                                                         {"再読込", Trigger::Reload},
                                                         {"general sort", Trigger::GeneralSort},
                                                         {"queen sort", Trigger::QueenSort}};
    const std::pair<const char *, Reply> replies[] = {{"save", Reply::Save},
                                                      {"discard", Reply::Discard},
                                                      {"cancel", Reply::Cancel},
                                                      {"nothing pending", Reply::NothingPending}};
    for (const auto &[editionName, edition] : kEditions) {
        for (const auto &[triggerName, trigger] : triggers) {
            for (const auto &[replyName, reply] : replies) {
                QTest::addRow("%s %s %s", editionName, triggerName, replyName)
                    << edition << trigger << reply;
            }
        }
    }
}

void TestPendingEdits::everyWayOfDroppingEditsAsks()
{
    QFETCH(SampleEdition, edition);
    QFETCH(Trigger, trigger);
    QFETCH(Reply, reply);
    EditWindow w(edition);
    // A second file of the same edition, for Open and Drop to load. Its name differs from that of
    // the loaded file, so the path and the caption show which one is open.
    const QString other = w.writeSample(Sample::makeSample(edition, 7),
                                        edition == SampleEdition::Pk ? QStringLiteral("User9.vzp")
                                                                     : QStringLiteral("User9.vz"));
    const QString otherPath = QFileInfo(other).absoluteFilePath();
    auto *generals = w.find<QListWidget>(QStringLiteral("lstMan"));
    auto *queens = w.find<QListWidget>(QStringLiteral("lstKisaki"));
    // Remembers whether the general list starts with numbers in its texts, since the sort button
    // flips this. Texts are read again through item(0) after the trigger, because a load may
    // replace the items.
    const bool numbered = generals->item(0)->text().contains(QLatin1Char(':'));

    if (reply != Reply::NothingPending) {
        w.editMoney();
        // Makes sure the edit registered; otherwise a missing question later could not be told
        // from a missing edit.
        QVERIFY(w.modified());
    }
    // Viewing other records and checking a write box are no edits.
    w.find<QListWidget>(QStringLiteral("lstBunkaken"))->setCurrentRow(3);
    w.find<QCheckBox>(QStringLiteral("ckWrite(7)"))->setChecked(true);
    QCOMPARE(w.modified(), reply != Reply::NothingPending);

    // A discard row queues nothing and relies on the prompts answering an unqueued question as a
    // discard.
    if (reply == Reply::Save) {
        w.prompts().replies.push_back(Answer::Save);
    } else if (reply == Reply::Cancel) {
        w.prompts().replies.push_back(Answer::Cancel);
    }
    // Meant for the file dialog of "開く". It is queued for the other triggers as well, where it is
    // simply left over.
    w.prompts().answers.push_back(otherPath);
    switch (trigger) {
    case Trigger::CloseButton:
        w.click(QStringLiteral("cmdClose"));
        break;
    case Trigger::CloseMenu:
        w.trigger(QStringLiteral("close"));
        break;
    case Trigger::TitleBar:
        // Closes through the native window handle instead of QWidget::close(), which is the way a
        // title bar click arrives. The handle exists because the window has been created and shown
        // by then.
        w.window()->windowHandle()->close();
        break;
    case Trigger::Open:
        w.trigger(QStringLiteral("open"));
        break;
    case Trigger::Drop:
        dropFile(w.window(), otherPath);
        break;
    case Trigger::Reload:
        w.click(QStringLiteral("cmdRead"));
        break;
    case Trigger::GeneralSort:
        w.click(QStringLiteral("cmdManSort"));
        break;
    case Trigger::QueenSort:
        w.click(QStringLiteral("cmdKisakiSort"));
        break;
    }
    // A dropped file opens once the drop is over.
    QCoreApplication::processEvents();

    // One question, naming the page, or none.
    if (reply == Reply::NothingPending) {
        QCOMPARE(w.prompts().questions, QStringList());
    } else {
        QCOMPARE(w.prompts().questions.size(), 1);
        QVERIFY2(w.prompts().questions.at(0).contains(QStringLiteral("都市情報")),
                 qPrintable(w.prompts().questions.at(0)));
        // "兵科" holds no edit, so the question must leave it out.
        QVERIFY(!w.prompts().questions.at(0).contains(QStringLiteral("兵科")));
        QCOMPARE(w.prompts().questionChoices.at(0), kDropChoices);
    }

    // Save writes the edit as "書込" does, its page checked for writing.
    const QByteArray after = w.fileBytes();
    // With any other reply the file must be equal byte for byte, so a write of some other page
    // would show here too.
    if (reply == Reply::Save) {
        QCOMPARE(Sample::u16(after, w.moneyPos), quint16(w.typedMoney));
        QVERIFY(w.writeBox(0));
        QVERIFY(w.prompts().messages.contains(kStored));
    } else {
        QCOMPARE(after, w.before);
        QVERIFY(!w.writeBox(0));
        QVERIFY(!w.prompts().messages.contains(kStored));
    }

    // Cancel is checked apart and returns early, because the checks further down expect the
    // command to have run.
    if (reply == Reply::Cancel) {
        // Nothing happens: the edit stays on its page, the window as it was.
        QVERIFY(w.window()->isVisible());
        QCOMPARE(w.window()->currentFilePath(), w.userFile());
        QCOMPARE(w.money(), double(w.typedMoney));
        QVERIFY(w.modified());
        // "開く" asks once a file is chosen.
        QCOMPARE(w.prompts().dialogCalls.size(), trigger == Trigger::Open ? 1 : 0);
        QCOMPARE(generals->item(0)->text().contains(QLatin1Char(':')), numbered);
        QCOMPARE(queens->item(0)->text().contains(QLatin1Char(':')), false);
        return;
    }

    // Otherwise the command goes on as it always does; a load ends what is
    // pending.
    switch (trigger) {
    // A closed window loads nothing, so the final check that no edit is pending does not apply and
    // these cases return.
    case Trigger::CloseButton:
    case Trigger::CloseMenu:
    case Trigger::TitleBar:
        QVERIFY(!w.window()->isVisible());
        return;
    case Trigger::Open:
    case Trigger::Drop:
        QCOMPARE(w.window()->currentFilePath(), otherPath);
        QCOMPARE(ShownTitle(w.window()), kCaption.arg(QFileInfo(otherPath).fileName()));
        break;
    case Trigger::Reload:
        // After a save the reloaded file holds the typed number. In the other rows the file is
        // unchanged, so the snapshot value is what a reload must show.
        QCOMPARE(w.money(), reply == Reply::Save ? double(w.typedMoney) : w.fileMoney());
        break;
    case Trigger::GeneralSort:
        // The sort flips the numbering and also reads the file again, which is why a discarded
        // edit is gone from the money field afterwards.
        QCOMPARE(generals->item(0)->text().contains(QLatin1Char(':')), !numbered);
        QCOMPARE(w.money(), reply == Reply::Save ? double(w.typedMoney) : w.fileMoney());
        break;
    case Trigger::QueenSort:
        QVERIFY(queens->item(0)->text().contains(QLatin1Char(':')));
        QCOMPARE(w.money(), reply == Reply::Save ? double(w.typedMoney) : w.fileMoney());
        break;
    }
    QVERIFY(!w.modified());
}

// Checks that a save refused by the store also stops the close. Going on would lose the edit, and
// forcing the write would lose what the other program stored.
void TestPendingEdits::refusedSaveStays()
{
    QFETCH(SampleEdition, edition);
    EditWindow w(edition);
    w.editMoney();
    // The game saves into the file meanwhile.
    QByteArray changed = w.before;
    // XOR with a nonzero value changes the byte whatever it was, for example 0x00 becomes 0x5A.
    // The length stays the same, so the change cannot be noticed from the file size.
    changed[1000] = char(changed[1000] ^ 0x5A);
    {
        // The inner block closes the file and flushes it before the click, so that the window
        // meets the complete changed bytes.
        QFile f(w.userFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(changed), changed.size());
    }
    w.prompts().replies.push_back(Answer::Save);
    w.click(QStringLiteral("cmdClose"));

    // The store says why it is refused, as "書込" does, and the window stays.
    QCOMPARE(w.prompts().messages, QStringList{FileErrorSummary(FileErrorKind::ChangedOnDisk)});
    // The bytes of the other writer must survive the refused save.
    QCOMPARE(w.fileBytes(), changed);
    QVERIFY(w.window()->isVisible());
    QVERIFY(w.modified());
    QCOMPARE(w.money(), double(w.typedMoney));
}

// The answer doubles as the reply to queue and as the case that selects the expected results,
// giving 6 rows.
void TestPendingEdits::writeAsksForUncheckedPages_data()
{
    QTest::addColumn<SampleEdition>("edition");
    QTest::addColumn<Answer>("answer");
    for (const auto &[editionName, edition] : kEditions) {
        QTest::addRow("%s write them too", editionName) << edition << Answer::Save;
        QTest::addRow("%s leave them out", editionName) << edition << Answer::Discard;
        QTest::addRow("%s cancel", editionName) << edition << Answer::Cancel;
    }
}

// Puts one edit on a checked page and one on an unchecked page, then presses "書込", so that the
// treatment of the two can be told apart in the file.
void TestPendingEdits::writeAsksForUncheckedPages()
{
    QFETCH(SampleEdition, edition);
    QFETCH(Answer, answer);
    EditWindow w(edition);
    // A region renamed on its checked page, money typed on the unchecked city page.
    const QString region = QStringLiteral("新地域");
    w.type(QStringLiteral("txtBunkakenName"), region);
    w.click(QStringLiteral("cmdBunkakenChange"));
    // The money stays in the field and is not committed by choosing another city, so the window
    // has to notice typed text as well as changed records.
    w.editMoney();
    w.find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    w.prompts().replies.push_back(answer);
    w.click(QStringLiteral("cmdUpdate"));

    // The question names the unchecked page alone.
    QCOMPARE(w.prompts().questions.size(), 1);
    QVERIFY(w.prompts().questions.at(0).contains(QStringLiteral("都市情報")));
    QVERIFY(!w.prompts().questions.at(0).contains(QStringLiteral("文化圏")));
    QCOMPARE(w.prompts().questionChoices.at(0), kWriteChoices);

    const QByteArray after = w.fileBytes();
    // The closing zero byte is part of the comparison. "新地域" is 6 bytes in Shift-JIS, so 7 bytes
    // are compared, and remains of a longer old name directly behind it would fail the check.
    const QByteArray regionName = Sample::sjis(region) + '\0';
    const bool regionStored =
        after.mid(w.sample.layout.regionBase, regionName.size()) == regionName;
    const quint16 money = Sample::u16(after, w.moneyPos);
    switch (answer) {
    case Answer::Save:
        QVERIFY(regionStored);
        QCOMPARE(money, quint16(w.typedMoney));
        QVERIFY(w.writeBox(0));
        QCOMPARE(w.prompts().messages, QStringList{kStored});
        QVERIFY(!w.modified());
        break;
    case Answer::Discard:
        // The checked page is written; the city's edit is dropped by the reload.
        QVERIFY(regionStored);
        QCOMPARE(money, quint16(w.fileMoney()));
        QVERIFY(!w.writeBox(0));
        QCOMPARE(w.money(), w.fileMoney());
        QCOMPARE(w.prompts().messages, QStringList{kStored});
        QVERIFY(!w.modified());
        break;
    case Answer::Cancel:
        // Cancel holds back the whole write, the checked region page included, so both pages are
        // still named as pending.
        QCOMPARE(after, w.before);
        QCOMPARE(w.prompts().messages, QStringList());
        QCOMPARE(w.money(), double(w.typedMoney));
        QCOMPARE(w.status(), QStringLiteral("書き込まれていない変更: 都市情報、文化圏"));
        break;
    }

    // Nothing to ask once no unchecked page holds an edit.
    w.prompts().questions.clear();
    w.editMoney();
    // Box 0 is checked here for all three answers; after Save it already was. After Cancel the
    // region edit is still pending as well, but its page is checked and so raises no question.
    w.find<QCheckBox>(QStringLiteral("ckWrite(0)"))->setChecked(true);
    w.prompts().messages.clear();
    w.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(w.prompts().questions, QStringList());
    QCOMPARE(w.prompts().messages, QStringList{kStored});
}

// Covers the case where the only edited page is unchecked, so leaving it out leaves nothing to
// write.
void TestPendingEdits::writeWithNothingChecked()
{
    QFETCH(SampleEdition, edition);
    EditWindow w(edition);
    w.editMoney();

    // Left out, nothing is checked: nothing is written and the edit stays.
    w.prompts().replies.push_back(Answer::Discard);
    w.click(QStringLiteral("cmdUpdate"));
    // The exact list also proves that no success message was shown.
    QCOMPARE(w.prompts().messages,
             QStringList{QStringLiteral(
                 "書換対象のチェックがすべて外れているため、書き換える内容がありません。")});
    QCOMPARE(w.fileBytes(), w.before);
    // No write took place, so no reload follows it. This is the difference from a Discard with
    // another page checked, where the reload drops the edit.
    QCOMPARE(w.money(), double(w.typedMoney));
    QVERIFY(w.modified());

    // Written too, the page is checked and stored.
    w.prompts().messages.clear();
    w.prompts().replies.push_back(Answer::Save);
    w.click(QStringLiteral("cmdUpdate"));
    // The questions were not cleared after the first try, so 2 means one for each press of the
    // button.
    QCOMPARE(w.prompts().questions.size(), 2);
    QCOMPARE(w.prompts().messages, QStringList{kStored});
    QCOMPARE(Sample::u16(w.fileBytes(), w.moneyPos), quint16(w.typedMoney));
    QVERIFY(w.writeBox(0));
    QVERIFY(!w.modified());
}

// Walks one window through a chain of edits. The steps build on each other: the edits pile up
// until the store clears them, so moving a step changes the texts expected after it.
void TestPendingEdits::titleAndStatusBar()
{
    QFETCH(SampleEdition, edition);
    EditWindow w(edition);
    const QString caption = w.caption();
    QCOMPARE(ShownTitle(w.window()), caption);
    QVERIFY(!w.modified());
    QCOMPARE(w.status(), QString());

    // A typed number is pending; typed back to what was shown, it is not.
    w.editMoney();
    QCOMPARE(ShownTitle(w.window()), caption + QLatin1Char('*'));
    QCOMPARE(w.status(), QStringLiteral("書き込まれていない変更: 都市情報"));
    // QString::number() prints a double with six significant digits, which is enough for a 16-bit
    // value of at most 65535.
    w.typeNumber(QStringLiteral("uctMoney"), QString::number(w.fileMoney()));
    QCOMPARE(ShownTitle(w.window()), caption);
    QCOMPARE(w.status(), QString());

    // Committed by choosing another city, it stays pending whatever is shown.
    w.editMoney();
    auto *cities = w.find<QListWidget>(QStringLiteral("lstCity"));
    // Leaving the city moves the typed number into its record. From then on the pending state
    // comes from the record and no longer from comparing the field with what was shown.
    cities->setCurrentRow(cities->currentRow() + 1);
    QVERIFY(w.modified());
    cities->setCurrentRow(cities->currentRow() - 1);
    w.typeNumber(QStringLiteral("uctMoney"), QString::number(w.fileMoney()));
    QVERIFY(w.modified());

    // A name typed into a name box and not applied is pending; the pages are
    // named in the order of their tabs.
    w.type(QStringLiteral("txtBunkakenName"), QStringLiteral("新地域"));
    QCOMPARE(w.status(), QStringLiteral("書き込まれていない変更: 都市情報、文化圏"));
    // "開く" with its dialog cancelled drops nothing and asks nothing.
    w.trigger(QStringLiteral("open"));
    // No answer was queued for the dialog, so it counts as cancelled. The question about edits
    // comes after a file is chosen, hence none here.
    QCOMPARE(w.prompts().dialogCalls.size(), 1);
    QCOMPARE(w.prompts().questions, QStringList());
    QCOMPARE(w.status(), QStringLiteral("書き込まれていない変更: 都市情報、文化圏"));
    // A step of a field, a check, a choice on other pages.
    w.find<uctUDText>(QStringLiteral("uctYYYY"))->StepUp();
    // click() emits clicked() as a user's click does, which setChecked() would not.
    w.find<QCheckBox>(QStringLiteral("chkItem1(0)"))->click();
    // The date was changed after the region name, yet it is named before it: the order follows the
    // tabs and not the time of the edits.
    QCOMPARE(w.status(),
             QStringLiteral("書き込まれていない変更: 都市情報、プレイ年月、文化圏、国情報"));

    // Written, nothing is pending.
    QVERIFY(w.store({0, 4, 5, 6}));
    // The four stored pages are exactly the four named above, so no edit is left over.
    QCOMPARE(ShownTitle(w.window()), caption);
    QVERIFY(!w.modified());
    QCOMPARE(w.status(), QString());

    // "Max" buttons are edits.
    w.click(QStringLiteral("cmdBunkado"));
    QCOMPARE(w.status(), QStringLiteral("書き込まれていない変更: 都市情報"));
    // A reload ends them.
    w.prompts().replies.push_back(Answer::Discard);
    w.click(QStringLiteral("cmdRead"));
    QCOMPARE(ShownTitle(w.window()), caption);
    QCOMPARE(w.status(), QString());
}

// A stored value above the field's limit is shown lower than it is. This difference must not count
// as an edit, or merely opening and closing such a file would raise a question.
void TestPendingEdits::clampAloneIsNotPending()
{
    QFETCH(SampleEdition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    // Athens holds more money than the field takes (50000).
    const qint64 money =
        sample.layout.cityBase + qint64(kAthens) * sample.layout.cityStride + kMoney;
    // 60000 does not fit a signed 16-bit number; the casts keep its bit pattern (-5536 when read
    // as signed), and the field must read it as unsigned to show 50000.
    Sample::putS16(sample.bytes, money, qint16(quint16(60000)));
    // A plain PageWindow is used because EditWindow starts in its constructor, before the sample's
    // bytes could be changed.
    PageWindow w;
    w.start(sample);
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctMoney"))->value(), 50000.0);
    QVERIFY(!w.window()->isWindowModified());

    // Leaving the city and coming back commits it as shown: still nothing.
    auto *cities = w.find<QListWidget>(QStringLiteral("lstCity"));
    // The row is remembered so that the second step returns to the same city.
    const int row = cities->currentRow();
    cities->setCurrentRow(row + 1);
    cities->setCurrentRow(row);
    QVERIFY(!w.window()->isWindowModified());
    w.click(QStringLiteral("cmdClose"));
    QCOMPARE(w.prompts().questions, QStringList());
    QVERIFY(!w.window()->isVisible());
}

// Pairs a page's name box with the list that shows the name, 12 rows over both editions. The
// country page uses a combo box instead of a list, which entryText() allows for.
void TestPendingEdits::enterInNameBoxRenames_data()
{
    QTest::addColumn<SampleEdition>("edition");
    QTest::addColumn<QString>("nameBox");
    QTest::addColumn<QString>("list");
    const std::pair<const char *, const char *> pages[] = {
        {"txtCityNameEdit", "lstCity"}, {"txtManName", "lstMan"},
        {"txtKisakiName", "lstKisaki"}, {"txtBunkakenName", "lstBunkaken"},
        {"txtHeikaName", "lstHeika"},   {"txtCountryName", "cmbCountryInfo"}};
    for (const auto &[editionName, edition] : kEditions) {
        for (const auto &[nameBox, list] : pages) {
            QTest::addRow("%s %s", editionName, nameBox)
                << edition << QString::fromLatin1(nameBox) << QString::fromLatin1(list);
        }
    }
}

void TestPendingEdits::enterInNameBoxRenames()
{
    QFETCH(SampleEdition, edition);
    QFETCH(QString, nameBox);
    QFETCH(QString, list);
    PageWindow w;
    w.start(Sample::makeSample(edition));
    auto *box = w.find<QLineEdit>(nameBox);
    const QString name = QStringLiteral("新名");
    w.type(nameBox, name);
    QVERIFY(w.window()->isWindowModified());
    // The typed name must not be in the list yet; otherwise the check after the Return key would
    // prove nothing.
    QVERIFY(entryText(w.find<QWidget>(list)) != name);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(entryText(w.find<QWidget>(list)), name);
    QVERIFY(w.prompts().messages.isEmpty());
    // Renamed, the record holds a pending edit even with the name typed back.
    w.type(nameBox, QStringLiteral("別名"));
    // Typing another name and then the applied one leaves the box equal to the record. The window
    // must stay modified all the same, because the renamed record is not yet in the file.
    w.type(nameBox, name);
    QVERIFY(w.window()->isWindowModified());
}

// The moc include below has to stay, since the class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_MAIN(TestPendingEdits)
#include "tst_pendingedits.moc"
