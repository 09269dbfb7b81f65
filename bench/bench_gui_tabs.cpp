// What the first opening of each tab costs, beside a floor that builds the
// same page with plain Qt classes (BuildOpenedTab1 to 4 in StartScreen.cpp,
// written by vz_make_start_floor from the page as the window first shows it).
// Run offscreen (QT_QPA_PLATFORM=offscreen).
//
//   open tab t   a window just started on a full PK sample and painted: tab t
//                chosen, its page's controls made, filled from the model,
//                laid out and painted
//   floor tab t  an empty page of a shown tab widget as large as the window's:
//                the page's widgets built by BuildOpenedTab<t>, the page
//                chosen, laid out and painted
//
// Only the opening is timed; the window and the floor's tab widget are made
// and removed between the timed parts. After the runs the ratios are
// printed as one table.

#include "BenchRatios.h"
#include "FirstScreen.h"
#include "StartScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSize>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace vz4;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString ini;
    QuietPrompts prompts;
    // The size of the window's tab widget, which the floor's takes: both
    // paint the same area.
    QSize tabsSize;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void timed(benchmark::State &state, const QElapsedTimer &clock)
{
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
}

// The timed parts apart, so that callgrind can count them alone:
// --toggle-collect='*OpenTimed*' --toggle-collect='*FloorTimed*'.
[[gnu::noinline]] bool OpenTimed(QWidget *window, int t)
{
    return OpenTab(window, t);
}

[[gnu::noinline]] bool FloorTimed(QTabWidget &tabs, QWidget *page, int t)
{
    PaintSeen painted(page);
    kBuildOpenedTab[size_t(t)](*page);
    tabs.setCurrentIndex(1);
    const bool seen = painted.wait();
    QApplication::processEvents();
    return seen;
}

void OpenTabFirst(benchmark::State &state, int t)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        MainWindow window(MainWindow::Options{&f.prompts, f.ini});
        PaintSeen painted(&window);
        window.start();
        window.show();
        painted.wait();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const bool opened = OpenTimed(&window, t);
        timed(state, clock);
        if (!opened || !f.prompts.messages.isEmpty()) {
            state.SkipWithError("the tab did not open");
            break;
        }
    }
}

void FloorTabFirst(benchmark::State &state, int t)
{
    for (auto _ : state) {
        QTabWidget tabs;
        tabs.resize(fixture().tabsSize);
        tabs.addTab(new QWidget(&tabs), QStringLiteral("0"));
        auto *page = new QWidget(&tabs);
        tabs.addTab(page, QStringLiteral("1"));
        tabs.show();
        PaintSeen shown(&tabs);
        shown.wait();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const bool seen = FloorTimed(tabs, page, t);
        timed(state, clock);
        if (!seen) {
            state.SkipWithError("the page was not painted");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    Fixture &f = fixture();
    const QString path = WriteSample(f.dir, Sample::makeSample(Sample::Edition::Pk));
    f.ini = path.isEmpty() ? QString() : WritePkSettings(f.dir, path);
    if (f.ini.isEmpty()) {
        std::fprintf(stderr, "cannot prepare the sample user file\n");
        return 1;
    }
    {
        MainWindow window(MainWindow::Options{&f.prompts, f.ini});
        PaintSeen painted(&window);
        window.start();
        window.show();
        painted.wait();
        if (const QTabWidget *tabs = TabsOf(&window)) {
            f.tabsSize = tabs->size();
        }
    }
    if (f.tabsSize.isEmpty()) {
        std::fprintf(stderr, "the window shows no tabs\n");
        return 1;
    }
    for (int t = 1; t < kScreenTabs; ++t) {
        for (const auto &[name, run] :
             {std::pair{"OpenTab", &OpenTabFirst}, std::pair{"FloorTab", &FloorTabFirst}}) {
            benchmark::RegisterBenchmark((std::string(name) + std::to_string(t)).c_str(), run, t)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    for (int t = 1; t < kScreenTabs; ++t) {
        const std::string n = std::to_string(t);
        table.add(("first opening of tab " + n + " / floor").c_str(),
                  reporter.ratio("OpenTab" + n, "FloorTab" + n), 1.3);
    }
    table.print();
    return 0;
}
