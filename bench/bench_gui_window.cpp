// What the main window's load, its store-and-reload and a record switch on
// each page cost beside floors that do the same work on the window's own
// screen built with plain Qt classes (BuildFullScreen in StartScreen.cpp,
// written by vz_make_start_floor): the same widgets of the same Qt classes,
// with the same settings (uniform item sizes, combo boxes without a completer),
// the same layouts and the same hidden inner tabs. Run offscreen
// (QT_QPA_PLATFORM=offscreen).
//
//   window load    LoadUserFile on the window with every tab opened (a full PK
//                  sample, every general, item and troop type named): the file
//                  read and decoded, the lists and combo boxes filled anew,
//                  every first record shown, the captions from the file set
//   floor load     the engine's load of the same file, then the same entries
//                  put into the same lists and combo boxes of the floor's
//                  screen (cleared, then added the plain way) and every control
//                  given the value the window's shows after its load
//   window store   "書込" with all nine write boxes checked: every shown record
//                  committed, the file stored, read back and loaded again as
//                  above ("書込完了!!" answered by a test double)
//   floor store    the file read, written atomically, read back, then the
//                  floor load
//   switch <list>  a record list of each page: its second entry chosen, then
//                  its first (the page's tab shown): the record shown committed
//                  and the other shown
//   floor <list>   the page's controls read back (the commit), then given the
//                  values the window's show after the switch
//
// Every iteration ends with the pending events processed, so the deferred
// layouts and repaints count on both sides. After the runs the ratios are
// printed as one table.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "BenchWindow.h"
#include "ScreenState.h"
#include "StartScreen.h"
#include "userfile/PlatformFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace vz4;

namespace {

// The record lists of the pages, and the country page's record combo box.
constexpr const char *kSelectors[] = {"lstCity",  "lstMan",      "lstKisaki",     "lstTaikiB",
                                      "lstHeika", "lstBunkaken", "cmbCountryInfo"};

// A record switch on one page, on both sides.
struct Switch
{
    std::string name;
    QWidget *selector = nullptr;
    int tab = 0;
    qsizetype first = 0; // the page's controls among the screen's
    qsizetype count = 0;
    std::array<ScreenState::Work, 2> work; // after choosing entry 1, then entry 0
};

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    QString floorPath;
    QuietPrompts prompts;
    std::unique_ptr<MainWindow> window;
    QPushButton *update = nullptr;
    std::unique_ptr<QMainWindow> floor;
    QList<QWidget *> floorControls;
    ScreenState::Work load;
    std::vector<Switch> switches;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QTabWidget *tabsOf(QWidget *window)
{
    return window->findChild<QTabWidget *>();
}

void choose(QWidget *selector, int entry)
{
    if (auto *list = qobject_cast<QListWidget *>(selector)) {
        list->setCurrentRow(entry);
    } else if (auto *combo = qobject_cast<QComboBox *>(selector)) {
        combo->setCurrentIndex(entry);
    }
}

bool prepareSwitches(Fixture &f, const QList<QWidget *> &controls)
{
    QTabWidget *tabs = tabsOf(f.window.get());
    for (const char *name : kSelectors) {
        auto *selector = f.window->findChild<QWidget *>(QString::fromLatin1(name));
        QWidget *page = selector;
        while (page && !page->inherits("vz4::RecordPage")) {
            page = page->parentWidget();
        }
        if (!selector || !page) {
            std::fprintf(stderr, "no record list %s on a page\n", name);
            return false;
        }
        Switch s;
        s.name = name;
        s.selector = selector;
        for (int t = 0; t < tabs->count(); ++t) {
            if (tabs->widget(t)->isAncestorOf(page)) {
                s.tab = t;
            }
        }
        const QList<QWidget *> pageControls = ScreenState::Controls(page);
        s.first = controls.indexOf(pageControls.value(0));
        s.count = pageControls.size();
        if (s.first < 0) {
            return false;
        }
        tabs->setCurrentIndex(s.tab);
        QWidget *central = f.window->centralWidget();
        for (int k = 0; k < 2; ++k) {
            const ScreenState::Work all = ScreenState::Record(central, [&] {
                choose(selector, 1 - k);
                QApplication::processEvents();
            });
            s.work[size_t(k)] = all.mid(s.first, s.count);
        }
        f.switches.push_back(std::move(s));
    }
    tabs->setCurrentIndex(0);
    return true;
}

bool prepare(Fixture &f)
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    NameEveryGeneral(sample);
    // Item and troop-type names of the file's own, apart from the design captions.
    const Sample::Layout &l = sample.layout;
    for (int i = 0; i < 80; ++i) {
        Sample::putName(sample.bytes, l.itemBase + qint64(i) * l.itemStride,
                        QStringLiteral("項目%1").arg(i));
    }
    for (int t = 0; t < l.troopCount; ++t) {
        Sample::putName(sample.bytes, l.troopBase + qint64(t) * l.troopStride,
                        QStringLiteral("兵種%1").arg(t));
    }
    f.path = WriteSample(f.dir, sample);
    f.floorPath = WriteSample(f.dir, sample, QStringLiteral("User2.vzp"));
    const QString ini = f.path.isEmpty() ? QString() : WritePkSettings(f.dir, f.path);
    if (f.floorPath.isEmpty() || ini.isEmpty()) {
        return false;
    }
    f.window = StartWindow(f.prompts, ini);
    if (!f.prompts.messages.isEmpty()) {
        std::fprintf(stderr, "the sample did not load: %s\n",
                     qPrintable(f.prompts.messages.join(QLatin1Char(' '))));
        return false;
    }
    for (QCheckBox *box : f.window->findChildren<QCheckBox *>()) {
        if (box->objectName().startsWith(QStringLiteral("ckWrite("))) {
            box->setChecked(true);
        }
    }
    f.update = f.window->findChild<QPushButton *>(QStringLiteral("cmdUpdate"));

    f.floor = std::make_unique<QMainWindow>();
    BuildFullScreen(*f.floor);
    f.floor->show();
    QApplication::processEvents();
    QWidget *central = f.window->centralWidget();
    const QList<QWidget *> controls = ScreenState::Controls(central);
    f.floorControls = ScreenState::Controls(f.floor->centralWidget());
    if (!f.update || controls.size() != f.floorControls.size()) {
        std::fprintf(stderr,
                     "the floor's screen holds %lld controls, the window %lld: write "
                     "bench/StartScreen.cpp again with vz_make_start_floor\n",
                     static_cast<long long>(f.floorControls.size()),
                     static_cast<long long>(controls.size()));
        return false;
    }
    f.load = ScreenState::Record(central, [&] {
        f.window->LoadUserFile();
        QApplication::processEvents();
    });
    ScreenState::Apply(f.floorControls, f.load);
    QApplication::processEvents();
    return prepareSwitches(f, controls);
}

void WindowLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    // The stores, which run between the loads, leave their message.
    f.prompts.messages.clear();
    for (auto _ : state) {
        f.window->LoadUserFile();
        QApplication::processEvents();
    }
    if (!f.prompts.messages.isEmpty()) {
        state.SkipWithError("the load reported a message");
    }
}

bool floorLoad(Fixture &f)
{
    const LoadOutcome load = ReadUserFile(f.floorPath);
    ScreenState::Apply(f.floorControls, f.load);
    QApplication::processEvents();
    return load.error.ok();
}

void FloorLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (!floorLoad(f)) {
            state.SkipWithError("load failed");
            break;
        }
    }
}

void WindowStore(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.prompts.messages.clear();
        f.update->click();
        QApplication::processEvents();
        if (f.prompts.messages != QStringList{QStringLiteral("書込完了!!")}) {
            state.SkipWithError("the store did not complete");
            break;
        }
    }
}

void FloorStore(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (!PlainAtomicStore(f.floorPath) || !floorLoad(f)) {
            state.SkipWithError("atomic write failed");
            break;
        }
    }
}

void WindowSwitch(benchmark::State &state, const Switch *s)
{
    Fixture &f = fixture();
    tabsOf(f.window.get())->setCurrentIndex(s->tab);
    QApplication::processEvents();
    int entry = 0;
    for (auto _ : state) {
        entry = 1 - entry;
        choose(s->selector, entry);
        QApplication::processEvents();
    }
    choose(s->selector, 0);
    tabsOf(f.window.get())->setCurrentIndex(0);
}

void FloorSwitch(benchmark::State &state, const Switch *s)
{
    Fixture &f = fixture();
    tabsOf(f.floor.get())->setCurrentIndex(s->tab);
    const QList<QWidget *> controls = f.floorControls.mid(s->first, s->count);
    QApplication::processEvents();
    int k = 0;
    qsizetype sum = 0;
    for (auto _ : state) {
        sum += ScreenState::ReadBack(controls);
        ScreenState::Apply(controls, s->work[size_t(k)]);
        QApplication::processEvents();
        k = 1 - k;
    }
    benchmark::DoNotOptimize(sum);
    tabsOf(f.floor.get())->setCurrentIndex(0);
}

} // namespace

constexpr int kRepetitions = 5;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    Fixture &f = fixture();
    if (!prepare(f)) {
        std::fprintf(stderr, "cannot prepare the main window and its floor\n");
        return 1;
    }
    std::printf("one load fills %d lists and combo boxes and sets %lld controls\n",
                f.load.refilledCount(), static_cast<long long>(f.load.values.size()));

    const auto medians = Medians<kRepetitions, benchmark::kMillisecond>;
    medians(benchmark::RegisterBenchmark("WindowLoad", WindowLoad));
    medians(benchmark::RegisterBenchmark("FloorLoad", FloorLoad));
    medians(benchmark::RegisterBenchmark("WindowStore", WindowStore));
    medians(benchmark::RegisterBenchmark("FloorStore", FloorStore));
    for (const Switch &s : f.switches) {
        Medians<kRepetitions>(
            benchmark::RegisterBenchmark(("Switch_" + s.name).c_str(), WindowSwitch, &s));
        Medians<kRepetitions>(
            benchmark::RegisterBenchmark(("Floor_" + s.name).c_str(), FloorSwitch, &s));
    }

    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    table.add("window load / floor load", reporter.ratio("WindowLoad", "FloorLoad"), 1.3);
    table.add("window store and reload / floor store and load",
              reporter.ratio("WindowStore", "FloorStore"), 1.3);
    for (const Switch &s : f.switches) {
        table.add(("record switch " + s.name + " / floor").c_str(),
                  reporter.ratio("Switch_" + s.name, "Floor_" + s.name), 1.3);
    }
    table.print();
    f.window.reset();
    f.floor.reset();
    return 0;
}
