// What the general section of a load costs on the general page beside filling
// the same entries into plain widgets of the same settings. The general list
// is rebuilt on every load, every "ソート順" and every store, with up to 500
// entries.
//
//   plain lists     the 500 texts put in Japanese order by their collation keys
//                   (made once, as the page keeps them from load to load), then
//                   a QListWidget with uniform item sizes, as lstMan has them,
//                   cleared, filled in one addItems call and its first entry
//                   selected; and every combo box that the page's rebuild fills
//                   filled with the same entries (a combo box as the page's:
//                   editable, without a completer)
//   general page    the page's part of the load: the shown general forgotten,
//                   lstMan and the page's location and region lists rebuilt
//                   from the model in Japanese order, the first general shown
//
// Both run on a file whose 500 generals are all named, with the list in its
// name form (the numbered form sorts the same way, by its labels). The floor
// does not show the first general's fields (the record switches of
// bench_gui_window measure showing a record against its floor), so the ratio
// is the higher for it. After the runs the ratio is printed with its target.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "QuietPrompts.h"
#include "ScreenState.h"
#include "pages/GeneralPage.h"
#include "pages/PageContext.h"

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace vz4;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    LoadedUserFile loaded;
    PageContext context; // of the last load
    QuietPrompts prompts;
    std::unique_ptr<QWidget> window;
    GeneralPage *page = nullptr;
    QListWidget *bare = nullptr;
    QStringList labels; // the texts of lstMan after a load
    std::vector<QCollatorSortKey> keys;
    QList<std::pair<QComboBox *, ScreenState::Value>> combos; // those the rebuild fills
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
    // Its controls, as the window makes them when the page's tab is first opened.
    f.page->build();
    f.bare = new QListWidget(f.window.get());
    f.bare->setUniformItemSizes(true);
    layout->addWidget(f.page);
    layout->addWidget(f.bare);
    f.window->show();
    QApplication::processEvents();

    const ScreenState::Work work = ScreenState::Record(f.page, [&] {
        f.context = PageContext::of(f.loaded.model, f.loaded.profile.edition);
        f.page->load(f.context);
    });
    const QList<QWidget *> controls = ScreenState::Controls(f.page);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (work.refilled.at(i) && qobject_cast<QComboBox *>(controls.at(i))) {
            auto *combo = new QComboBox(f.window.get());
            combo->setEditable(true);
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
            layout->addWidget(combo);
            f.combos << std::pair{combo, work.values.at(i)};
        }
    }
    auto *lstMan = f.page->findChild<QListWidget *>(QStringLiteral("lstMan"));
    for (int row = 0; lstMan && row < lstMan->count(); ++row) {
        f.labels << lstMan->item(row)->text();
    }
    QCollator japanese(QLocale(QLocale::Japanese, QLocale::Japan));
    for (const QString &label : f.labels) {
        f.keys.push_back(japanese.sortKey(label));
    }
    return f.labels.size() == 500;
}

void PlainLists(benchmark::State &state)
{
    Fixture &f = fixture();
    std::vector<qsizetype> order(size_t(f.labels.size()));
    for (auto _ : state) {
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = qsizetype(i);
        }
        std::stable_sort(order.begin(), order.end(), [&f](qsizetype a, qsizetype b) {
            return f.keys[size_t(a)].compare(f.keys[size_t(b)]) < 0;
        });
        QStringList sorted;
        sorted.reserve(f.labels.size());
        for (const qsizetype i : order) {
            sorted << f.labels.at(i);
        }
        f.bare->clear();
        f.bare->addItems(sorted);
        f.bare->setCurrentRow(0);
        for (const auto &[combo, value] : f.combos) {
            combo->clear();
            for (qsizetype k = 0; k < value.entries.size(); ++k) {
                combo->addItem(value.entries.at(k), value.codes.at(k));
            }
            combo->setCurrentIndex(value.index);
        }
        benchmark::DoNotOptimize(f.bare->count());
    }
    state.SetItemsProcessed(state.iterations() * f.labels.size());
}

void GeneralSection(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // A load makes its context once and gives it to the page.
        f.context = PageContext::of(f.loaded.model, f.loaded.profile.edition);
        f.page->load(f.context);
        benchmark::DoNotOptimize(f.page->shownRecord());
    }
    state.SetItemsProcessed(state.iterations() * f.labels.size());
}

} // namespace

constexpr int kRepetitions = 10;

BENCHMARK(PlainLists)->Apply(Medians<kRepetitions>);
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
    table.add("general section of a load / plain lists",
              reporter.ratio("GeneralSection", "PlainLists"), 1.3);
    table.print();
    fixture().window.reset();
    return 0;
}
