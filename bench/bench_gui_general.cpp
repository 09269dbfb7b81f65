// What the general section of a load costs on the general page beside filling
// the same entries into a bare list box. The general list is rebuilt on every
// load, every "ソート順" and every store, with up to 500 entries.
//
//   bare list       a QListWidget with sorting on: cleared, every entry's text
//                   added one by one, the first entry selected
//   bare list, bulk the same with all texts added in one addItems call
//   general page    the page's part of the load: the shown general forgotten,
//                   lstMan and the page's location and region lists rebuilt
//                   from the model in Japanese order, the first general shown
//
// Both run on a file whose 500 generals are all named, with the list in its
// name form (the numbered form sorts the same way, by its labels). After the
// runs the ratios of the general page to both bare lists are printed; the
// target holds against the faster of the two.

#include "GeneralPage.h"
#include "SampleUserFile.h"
#include "UserFileIo.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

class SilentPrompts : public UserPrompts
{
public:
    void showMessage(const QString &) override {}
    QString chooseUserFile(const QString &, const QString &, const QString &) override
    {
        return {};
    }
};

struct Fixture
{
    QTemporaryDir dir;
    LoadedUserFile loaded;
    SilentPrompts prompts;
    std::unique_ptr<QWidget> window;
    GeneralPage *page = nullptr;
    QListWidget *bare = nullptr;
    QStringList labels; // the texts of lstMan after a load
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

bool prepare()
{
    Fixture &f = fixture();
    if (!f.dir.isValid()) {
        return false;
    }
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const Sample::Layout &l = sample.layout;
    for (int g = 0; g < 500; ++g) {
        if (sample.generalNames.at(g).isEmpty()) {
            Sample::putName(sample.bytes, l.generalBase + qint64(g) * l.generalStride,
                            QStringLiteral("武将%1").arg(g));
        }
    }
    const QString path = f.dir.filePath(QStringLiteral("User1.vzp"));
    if (!sample.writeTo(path)) {
        return false;
    }
    LoadOutcome load = ReadUserFile(path);
    if (!load.error.ok()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(load.error.message()));
        return false;
    }
    f.loaded = std::move(load.file);

    // Both lists stand shown in one window, as the page does in the program.
    f.window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(f.window.get());
    f.page = new GeneralPage(f.prompts, f.window.get());
    f.bare = new QListWidget(f.window.get());
    f.bare->setSortingEnabled(true);
    layout->addWidget(f.page);
    layout->addWidget(f.bare);
    f.page->fillValueLists();
    f.window->show();
    QApplication::processEvents();

    f.page->rebuild(f.loaded.model, f.loaded.profile.edition);
    auto *lstMan = f.page->findChild<QListWidget *>(QStringLiteral("lstMan"));
    for (int row = 0; lstMan && row < lstMan->count(); ++row) {
        f.labels << lstMan->item(row)->text();
    }
    return f.labels.size() == 500;
}

void BareSortedList(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.bare->clear();
        for (const QString &text : f.labels) {
            f.bare->addItem(text);
        }
        f.bare->setCurrentRow(0);
        benchmark::DoNotOptimize(f.bare->count());
    }
    state.SetItemsProcessed(state.iterations() * f.labels.size());
}

void BareSortedListBulk(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.bare->clear();
        f.bare->addItems(f.labels);
        f.bare->setCurrentRow(0);
        benchmark::DoNotOptimize(f.bare->count());
    }
    state.SetItemsProcessed(state.iterations() * f.labels.size());
}

void GeneralSection(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.page->forgetShown();
        f.page->rebuild(f.loaded.model, f.loaded.profile.edition);
        f.page->showFirstEntry();
        benchmark::DoNotOptimize(f.page->shownRecord());
    }
    state.SetItemsProcessed(state.iterations() * f.labels.size());
}

// Shows the runs as usual and keeps each benchmark's median real time.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == "median") {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // A negative value when either run is missing.
    double ratio(const std::string &a, const std::string &b) const
    {
        const auto x = m_times.find(a);
        const auto y = m_times.find(b);
        if (x == m_times.end() || y == m_times.end() || y->second <= 0) {
            return -1;
        }
        return x->second / y->second;
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

constexpr int kRepetitions = 10;

BENCHMARK(BareSortedList)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BareSortedListBulk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(GeneralSection)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!prepare()) {
        std::fprintf(stderr, "cannot prepare the general page\n");
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double single = reporter.ratio("GeneralSection", "BareSortedList");
    const double bulk = reporter.ratio("GeneralSection", "BareSortedListBulk");
    std::printf("\n");
    if (single < 0 || bulk < 0) {
        std::printf("general page / bare list  not measured\n");
    } else {
        const double worst = std::max(single, bulk);
        std::printf("general page / bare list, one by one  %6.2fx\n", single);
        std::printf("general page / bare list, bulk        %6.2fx\n", bulk);
        std::printf("target at most 2.0x: %s\n", worst <= 2.0 ? "met" : "NOT met");
    }
    fixture().window.reset();
    return 0;
}
