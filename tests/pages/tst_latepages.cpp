/*
 * Drives real windows through PageWindow, each started on a sample file, and checks them by what
 * they show, what they store, where the focus goes and when they paint. describe() turns a
 * window's visible named controls into lines of text, so two windows can be compared as string
 * lists. made() tells whether a page exists yet by looking for one of its controls, which lets a
 * test prove that a page was still unmade at the moment that matters. PaintLog gathers paint
 * events while a tab opens. Controls are found by object name, so the names used here must match
 * those the pages set.
 */
#include "controls/uctUDText.h"
#include "helper_pagewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace vz4;

// Pages make their controls when their tab is first opened. A page opened late
// shows what it would have shown had it been made at the start (the window
// whose pages are all made before its start is the measure), and a store keeps
// every byte of the pages nobody opened.
class TestLatePages : public QObject
{
    Q_OBJECT

private slots:
    void unopenedPagesKeepEveryByte_data();
    void unopenedPagesKeepEveryByte();
    void lateOpenedPagesShowWhatEarlyOnesShow_data();
    void lateOpenedPagesShowWhatEarlyOnesShow();
    void editsOnLateMadeControlsAreStored();
    void lateMadePagesTakeTheirPlaceInTheTabOrder();
    void storeShowsTheChosenRecordsAgain();
    void lateMadePagesArePaintedOnceWhole();
};

namespace {

// What happens to both windows between their start and the opening of the remaining tabs. It is a
// column of the test data, and each value has its branch in the switch of
// lateOpenedPagesShowWhatEarlyOnesShow().
enum class Scenario { Start, StoreAndReload, RenameElsewhere, FailedLoad, InvalidFile };

// Everything a user sees of the window's named controls, one line each.
QStringList describe(const QWidget *window)
{
    // The size comes first, so a window that grew when a page was made late differs even if its
    // controls do not. The lines after it follow findChildren(), which walks children in the order
    // their parents hold them, so a comparison line by line also needs siblings in the same order.
    QStringList lines{QStringLiteral("window %1x%2").arg(window->width()).arg(window->height())};
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // Names starting with qt_ belong to parts Qt makes inside its own widgets. isVisibleTo()
        // asks whether a control would show if the window did, so controls on tabs that are not in
        // front drop out while the test does not depend on the window being on screen.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            !w->isVisibleTo(window)) {
            continue;
        }
        const QWidget *parent = w->parentWidget();
        // x() and y() are relative to the parent, which is why the parent's name is part of the
        // line. A container that moved shows in its own line and not in those of its children.
        QString line = QStringLiteral("%1/%2 %3 enabled=%4 at=%5,%6,%7,%8")
                           .arg(parent ? parent->objectName() : QString(), w->objectName(),
                                QString::fromLatin1(w->metaObject()->className()))
                           .arg(w->isEnabled())
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height());
        // The first cast that fits decides what is added. Check boxes and push buttons share the
        // QAbstractButton branch, and a control of another kind keeps just its place, size and
        // enabled state.
        if (const auto *field = qobject_cast<const uctUDText *>(w)) {
            line += QStringLiteral(" value=%1 back=%2")
                        .arg(field->value())
                        .arg(field->BackColor().name());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                // The data behind each item is listed with its text, so a combo box with the right
                // names but the wrong codes still differs.
                items << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
            }
            line += QStringLiteral(" current=%1 text=%2 items=%3")
                        .arg(combo->currentIndex())
                        .arg(combo->currentText(), items.join(QLatin1Char('|')));
        } else if (const auto *list = qobject_cast<const QListWidget *>(w)) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i) {
                items << list->item(i)->text();
            }
            line += QStringLiteral(" current=%1 items=%2 base=%3")
                        .arg(list->currentRow())
                        .arg(items.join(QLatin1Char('|')), list->palette().base().color().name());
        } else if (const auto *box = qobject_cast<const QLineEdit *>(w)) {
            line += QStringLiteral(" text=%1").arg(box->text());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            line +=
                QStringLiteral(" text=%1 checked=%2").arg(button->text()).arg(button->isChecked());
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            line += QStringLiteral(" text=%1").arg(label->text());
        } else if (const auto *frame = qobject_cast<const QGroupBox *>(w)) {
            line += QStringLiteral(" title=%1").arg(frame->title());
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            line += QStringLiteral(" current=%1").arg(tabs->currentIndex());
        }
        lines << line;
    }
    return lines;
}

// Each paint of a widget inside root, with the widget's place in the window
// at that paint.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget *root) : m_root(root)
    {
        // The filter sits on the application and not on the root, because a filter on the root
        // would miss paints of its children, and these may not exist yet when the log is made. The
        // QObject destructor takes the filter off again.
        QCoreApplication::instance()->installEventFilter(this);
    }
    QHash<const QWidget *, QList<QRect>> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w == m_root || m_root->isAncestorOf(w)) {
                // The position is taken in window coordinates, so a control also counts as moved
                // when just its container moved. The key is a bare pointer that the test later
                // follows, so the widgets must live as long as the log is read.
                paints[w] << QRect(w->mapTo(w->window(), QPoint()), w->size());
            }
        }
        // Returning false lets each event go on to its widget; the log only watches.
        return false;
    }

private:
    // Not owned; it must outlive the log, since each paint event is checked against it.
    QWidget *m_root;
};

// Whether a page (by a control it makes) has made its controls.
bool made(PageWindow &w, const QString &control)
{
    // findChild() searches all levels below the window, so the control is found however deeply its
    // page nests it.
    return w.window()->findChild<QWidget *>(control) != nullptr;
}

} // namespace

void TestLatePages::unopenedPagesKeepEveryByte_data()
{
    addEditions();
}

void TestLatePages::unopenedPagesKeepEveryByte()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample, PageWindow::Pages::AsStarted);
    QVERIFY(w.prompts().messages.isEmpty());
    // The first tab's page is made, the others and the city's member tab are not.
    QVERIFY(made(w, QStringLiteral("lstCity")));
    QVERIFY(!made(w, QStringLiteral("uctSyozokuBNo(0)")));
    QVERIFY(!made(w, QStringLiteral("lstMan")));
    QVERIFY(!made(w, QStringLiteral("cmbCountryInfo")));

    // The second round stores from the file the first one wrote and loaded again, so a byte that
    // changes only on a repeated store is caught. The sizes are compared on their own, so a file
    // that grew or shrank fails even where the bytes in common are equal.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(w.store({0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(changedOffsets(sample.bytes, w.fileBytes()), QList<qint64>());
        QCOMPARE(w.fileBytes().size(), sample.bytes.size());
    }
    // Had a store made the page, the comparison above would no longer speak for an unopened one.
    QVERIFY(!made(w, QStringLiteral("lstMan")));
}

void TestLatePages::lateOpenedPagesShowWhatEarlyOnesShow_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<Scenario>("scenario");
    // Two editions with five scenarios give ten rows, named like "pk, after a failed load".
    for (const auto &[name, edition] :
         {std::pair{"plain", Sample::Edition::Plain}, std::pair{"pk", Sample::Edition::Pk}}) {
        const auto row = [&](const char *what, Scenario scenario) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(what))))
                << edition << scenario;
        };
        row("after the start", Scenario::Start);
        row("after a store and its reload", Scenario::StoreAndReload);
        row("after renames on pages already open", Scenario::RenameElsewhere);
        row("after a failed load", Scenario::FailedLoad);
        row("on a file that is not valid", Scenario::InvalidFile);
    }
}

void TestLatePages::lateOpenedPagesShowWhatEarlyOnesShow()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(Scenario, scenario);
    Sample::SampleFile sample = Sample::makeSample(edition);
    if (scenario == Scenario::InvalidFile) {
        // Changed before either window starts, so both load the same invalid bytes.
        Sample::putU8(sample.bytes, sample.layout.generalBase, 0); // general 0 unnamed
    }
    PageWindow early;
    PageWindow late;
    early.start(sample, PageWindow::Pages::MadeBeforeStart);
    late.start(sample, PageWindow::Pages::AsStarted);

    // Both windows go through the same steps before the late one has opened its general page. A
    // failed QVERIFY here leaves the whole test.
    for (PageWindow *w : {&early, &late}) {
        switch (scenario) {
        case Scenario::Start:
        case Scenario::InvalidFile:
            break;
        case Scenario::StoreAndReload:
            // A row other than the first, so that the store's reload has a choice to bring back.
            w->find<QListWidget>(QStringLiteral("lstCity"))->setCurrentRow(2);
            QVERIFY(w->store({0, 1, 2, 3, 4, 5, 6, 7, 8}));
            break;
        case Scenario::RenameElsewhere:
            // A city and a region renamed: the choice lists of the general and
            // queen pages keep the names of the load until the next one.
            w->type(QStringLiteral("txtCityNameEdit"), QStringLiteral("新都"));
            w->click(QStringLiteral("cmdCityChange"));
            w->openTab(3);
            w->find<QListWidget>(QStringLiteral("lstBunkaken"))->setCurrentRow(3);
            w->type(QStringLiteral("txtBunkakenName"), QStringLiteral("新天地"));
            w->click(QStringLiteral("cmdBunkakenChange"));
            // Back to the first tab, so both windows enter the comparison from the same place. In
            // the late window this scenario has already made the page of tab 3, while those of
            // tabs 1 and 2 are still to come.
            w->openTab(0);
            break;
        case Scenario::FailedLoad: {
            QFile file(w->userFile());
            QVERIFY(file.resize(1000)); // too short to load
            w->click(QStringLiteral("cmdRead"));
            QVERIFY(!w->prompts().messages.isEmpty());
            break;
        }
        }
    }
    // Guards the comparison: if the scenario had already made this page, the loop below would
    // compare two early pages.
    QVERIFY(!made(late, QStringLiteral("lstMan")));

    // Every tab and inner tab as the user sees it once it is painted.
    auto *earlyTabs = early.find<QTabWidget>(QStringLiteral("stbForm"));
    auto *lateTabs = late.find<QTabWidget>(QStringLiteral("stbForm"));
    for (int t = 0; t < earlyTabs->count(); ++t) {
        earlyTabs->setCurrentIndex(t);
        lateTabs->setCurrentIndex(t);
        // The inner tab widget is looked up in the early window, where it is sure to exist, and
        // then by name in the late one, where it may have been made by the setCurrentIndex() just
        // above. A tab without inner tabs still gets one pass.
        const QList<QTabWidget *> inner = earlyTabs->widget(t)->findChildren<QTabWidget *>();
        for (int i = 0; i < (inner.isEmpty() ? 1 : inner.first()->count()); ++i) {
            if (!inner.isEmpty()) {
                inner.first()->setCurrentIndex(i);
                late.find<QTabWidget>(inner.first()->objectName())->setCurrentIndex(i);
            }
            // The made controls are shown and laid out as the tab opens; the
            // event loop paints them.
            QTest::qWait(5);
            QCoreApplication::processEvents();
            const QStringList shownEarly = describe(early.window());
            const QStringList shownLate = describe(late.window());
            // Equal counts first, so that at(k) stays in range. Comparing one line at a time makes
            // a failure print the control that differs.
            QCOMPARE(shownLate.size(), shownEarly.size());
            for (qsizetype k = 0; k < shownEarly.size(); ++k) {
                QCOMPARE(shownLate.at(k), shownEarly.at(k));
            }
        }
    }
    // Opening a page late must not raise a message the early window did not raise, nor lose one.
    QCOMPARE(late.prompts().messages, early.prompts().messages);
}

void TestLatePages::editsOnLateMadeControlsAreStored()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const Sample::Layout &l = sample.layout;
    PageWindow w;
    w.start(sample, PageWindow::Pages::AsStarted);

    // Another city shown before the member tab is first opened: the tab shows it.
    auto *cities = w.find<QListWidget>(QStringLiteral("lstCity"));
    cities->setCurrentRow(1);
    // The row in the list is not the record number, so the record is found through the name;
    // indexOf() gives -1 for a name it does not know.
    const int city = int(sample.cityNames.indexOf(cities->item(1)->text()));
    QVERIFY(city >= 0);
    // File position of the 16-bit value the field shows: for record 3 it is cityBase + 3 *
    // cityStride + 137. The widening to qint64 comes before the multiplication.
    const qint64 member0 = l.cityBase + qint64(city) * l.cityStride + 137;
    w.find<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    auto *field = w.find<uctUDText>(QStringLiteral("uctSyozokuBNo(0)"));
    QVERIFY(field);
    // The field shows the stored number held to 0..500, so a stored -1 appears as 0 and 600 as
    // 500.
    QCOMPARE(field->value(), double(qBound(0, int(Sample::s16(sample.bytes, member0)), 500)));
    // The typed number must differ from the stored one, or the test would pass without anything
    // being written: a stored 123 gives 124, anything else gives 123. The culture code below is
    // chosen in the same way.
    const qint16 member = Sample::s16(sample.bytes, member0) == 123 ? 124 : 123;
    w.typeNumber(QStringLiteral("uctSyozokuBNo(0)"), QString::number(member));

    // The region page made after the load: a new culture sphere for region 0.
    w.openTab(3);
    auto *sphere = w.find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    QVERIFY(showsCode(sphere, Sample::u8(sample.bytes, l.regionBase + 16)));
    const int code = sphere->currentData().toInt() == 6 ? 2 : 6;
    sphere->setCurrentIndex(sphere->findData(code));

    QVERIFY(w.store({0, 6}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::s16(after, member0), member);
    QCOMPARE(Sample::u8(after, l.regionBase + 16), quint8(code));
    // Three bytes may differ: two for the member and one for the culture sphere. The predicate
    // only permits changes, for a step from 123 to 124 alters just one of the two bytes; that the
    // new values arrived is checked by the comparisons before it.
    QCOMPARE(strayChanges(sample.bytes, after,
                          [&](qint64 i) {
                              return i == member0 || i == member0 + 1 || i == l.regionBase + 16;
                          }),
             QList<qint64>());
}

void TestLatePages::lateMadePagesTakeTheirPlaceInTheTabOrder()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    // Each walk has a window of its own that is gone when the lambda returns, so the two never
    // compete for activation. QVERIFY cannot be used in a lambda that returns a value, so a window
    // that stays inactive returns a text that fails the checks below.
    const auto walk = [&](PageWindow::Pages pages) {
        PageWindow w;
        w.start(sample, pages);
        w.window()->activateWindow();
        if (!QTest::qWaitForWindowActive(w.window())) {
            return QStringList{QStringLiteral("the window is not active")};
        }
        // The country page (the last of the pages) made before those of "その他2".
        w.openTab(4);
        w.openTab(3);
        w.find<QWidget>(QStringLiteral("lstBunkaken"))->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusedControl();
        }
        return visited;
    };
    // The early walk is checked on its own first, since two walks stuck on the same control would
    // also be equal. Meeting cmdClose twice shows that 40 presses go round at least once.
    const QStringList early = walk(PageWindow::Pages::MadeBeforeStart);
    // Through the three frames of the tab, the buttons, and round again.
    QVERIFY(early.contains(QStringLiteral("ckWrite(8)")));
    QVERIFY(early.count(QStringLiteral("cmdClose")) >= 2);
    QCOMPARE(walk(PageWindow::Pages::AsStarted), early);
}

void TestLatePages::storeShowsTheChosenRecordsAgain()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    PageWindow w;
    w.start(sample);
    // The lists of cities, generals, queens and countries show their chosen
    // entries again after the store's reload; the others show their first.
    struct Chosen
    {
        const char *list;
        const char *indexBox;
        bool again;
    };
    const Chosen lists[] = {
        {"lstCity", "txtCityIndex", true},          {"lstMan", "txtNameIndex", true},
        {"lstKisaki", "txtKisakiIndex", true},      {"cmbCountryInfo", "txtCountryInfoIndex", true},
        {"lstBunkaken", "txtBunkakenIndex", false}, {"lstHeika", "txtHeikaIndex", false}};
    // The countries are in a combo box and the others in list widgets. Asking for the combo box
    // first gives one way to read the chosen row of either.
    const auto row = [&w](const Chosen &c) {
        const QString name = QLatin1String(c.list);
        if (auto *combo = w.window()->findChild<QComboBox *>(name)) {
            return combo->currentIndex();
        }
        return w.find<QListWidget>(name)->currentRow();
    };
    QStringList shown;
    for (const Chosen &c : lists) {
        const QString name = QLatin1String(c.list);
        if (auto *combo = w.window()->findChild<QComboBox *>(name)) {
            // Row 3, so that a choice kept (3) can be told from one reset to the first entry (0).
            combo->setCurrentIndex(3);
        } else {
            w.find<QListWidget>(name)->setCurrentRow(3);
        }
        QCOMPARE(row(c), 3);
        // The index text is kept beside the row, because after the reload the same row could stand
        // for another record.
        shown << w.find<QLineEdit>(QLatin1String(c.indexBox))->text();
        QVERIFY(shown.last() != QLatin1String("-1"));
    }
    QVERIFY(w.store({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (size_t i = 0; i < std::size(lists); ++i) {
        const Chosen &c = lists[i];
        QCOMPARE(row(c), c.again ? 3 : 0);
        const QString index = w.find<QLineEdit>(QLatin1String(c.indexBox))->text();
        if (c.again) {
            QCOMPARE(index, shown.at(qsizetype(i)));
        } else {
            QVERIFY(index != shown.at(qsizetype(i)));
        }
    }
}

void TestLatePages::lateMadePagesArePaintedOnceWhole()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    PageWindow w;
    w.start(sample, PageWindow::Pages::AsStarted);
    // Lets the paints of the window's start pass before any log listens.
    QTest::qWait(50);
    auto *tabs = w.find<QTabWidget>(QStringLiteral("stbForm"));
    auto *members = w.find<QTabWidget>(QStringLiteral("SSTab1"));
    QVERIFY(tabs && members);
    // Each tab whose page is made as it opens, and the city's member tab.
    const auto open = [&](QTabWidget *owner, int index) {
        QWidget *page = owner->widget(index);
        // The log must exist before the tab changes, or the first paint could go unseen. It stops
        // listening when the lambda returns.
        PaintLog log(page);
        owner->setCurrentIndex(index);
        // The first paint, however slow the machine, then time for any later one.
        const bool painted = QTest::qWaitFor([&] { return log.paints.contains(page); }, 10000);
        QTest::qWait(150);
        QStringList faults;
        if (!painted) {
            faults << QStringLiteral("%1 not painted").arg(page->objectName());
        }
        // Painted once, where it stays: a page laid out and painted in steps
        // paints its controls again as they move.
        for (auto it = log.paints.cbegin(); it != log.paints.cend(); ++it) {
            const QWidget *c = it.key();
            const QRect now(c->mapTo(c->window(), QPoint()), c->size());
            // The place is compared as well as the count: a control painted once and then moved
            // fails too. Widgets that were never painted are not in the log and so raise nothing,
            // except the page itself, which is checked above.
            if (it.value().size() != 1 || it.value().first() != now) {
                faults << QStringLiteral("%1 %2 painted %3 times, first at %4,%5 %6x%7")
                              .arg(QString::fromLatin1(c->metaObject()->className()),
                                   c->objectName())
                              .arg(it.value().size())
                              .arg(it.value().first().x())
                              .arg(it.value().first().y())
                              .arg(it.value().first().width())
                              .arg(it.value().first().height());
            }
        }
        return faults;
    };
    // Starts at 1 because the page of the first tab is made with the window.
    for (int t = 1; t < tabs->count(); ++t) {
        QCOMPARE(open(tabs, t), QStringList());
    }
    // Going back to the first tab repaints it; the wait keeps those paints out of the member tab's
    // log. Showing the tab must not make the member controls, or the last step would open a page
    // already made.
    tabs->setCurrentIndex(0);
    QTest::qWait(50);
    QVERIFY(!made(w, QStringLiteral("uctSyozokuBNo(0)")));
    QCOMPARE(open(members, 1), QStringList());
    QVERIFY(made(w, QStringLiteral("uctSyozokuBNo(0)")));
}

// Creates the QApplication that widgets need. The moc file is included because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestLatePages)
#include "tst_latepages.moc"
