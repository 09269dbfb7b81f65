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
// runs the ratios of the general page to both bare lists are printed, each
// with the target.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "GeneralPage.h"
#include "QuietPrompts.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    LoadedUserFile loaded;
    QuietPrompts prompts;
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
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    NameEveryGeneral(sample);
    const QString path = WriteSample(f.dir, sample);
    if (path.isEmpty() || !LoadSample(path, &f.loaded)) {
        return false;
    }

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

} // namespace

constexpr int kRepetitions = 10;

BENCHMARK(BareSortedList)->Apply(Medians<kRepetitions>);
BENCHMARK(BareSortedListBulk)->Apply(Medians<kRepetitions>);
BENCHMARK(GeneralSection)->Apply(Medians<kRepetitions>);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    if (!prepare()) {
        std::fprintf(stderr, "cannot prepare the general page\n");
        return 1;
    }
    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    table.add("general page / bare list, one by one",
              reporter.ratio("GeneralSection", "BareSortedList"), 1.3);
    table.add("general page / bare list, bulk",
              reporter.ratio("GeneralSection", "BareSortedListBulk"), 1.3);
    table.print();
    fixture().window.reset();
    return 0;
}
