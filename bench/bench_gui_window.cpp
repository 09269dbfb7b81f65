// What the main window's load and its store-and-reload cycle cost beside
// putting the same entries, values and captions into bare Qt widgets. Run
// offscreen (QT_QPA_PLATFORM=offscreen).
//
//   window load    LoadUserFile on the loaded window (a full PK sample, every
//                  table named): the file read and decoded, every list and
//                  combo box rebuilt, every first record shown, every caption
//                  from the file applied
//   window store   "書込" with all nine write boxes checked: every shown record
//                  committed, the file stored, read back and loaded again as
//                  above ("書込完了!!" answered by a test double)
//   bare load      as many entries added into bare QListWidget and QComboBox
//                  boxes (each cleared, then filled in one addItems call) as the
//                  window's load adds into each of its lists, and as many texts,
//                  check boxes, combo selections and captions set as the
//                  window's pages hold, on five tabs spread as the window's are
//   bare store     bare load and one raw atomic write of the file's bytes
//
// Every iteration ends with the pending events processed, so the deferred
// layouts and repaints count on both sides. After the runs the ratios
// window/bare are printed with their targets.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "BenchWindow.h"
#include "IniFile.h"
#include "PlatformFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTabs = 5;

// What one load puts into the widgets of one tab of the window.
struct TabWork
{
    QList<QStringList> listEntries;  // per list box the load fills
    QList<QStringList> comboEntries; // per combo box the load fills
    int texts = 0;                   // text boxes, numeric fields among them
    int boxes = 0;                   // check boxes
    int selections = 0;              // combo boxes, each given a selection
    int captions = 0;                // captions the file gives
};

// The same kinds of widgets, bare.
struct BareTab
{
    QList<std::pair<QListWidget *, QStringList>> lists;
    QList<std::pair<QComboBox *, QStringList>> filled;
    QList<QLineEdit *> texts;
    QList<QCheckBox *> boxes;
    QList<QComboBox *> selections;
    QList<QLabel *> captions;
};

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    QString rawPath;
    QByteArray bytes;
    QuietPrompts prompts;
    std::unique_ptr<MainWindow> window;
    QPushButton *update = nullptr;
    std::array<TabWork, kTabs> work{};
    std::unique_ptr<QTabWidget> bare;
    std::array<BareTab, kTabs> bareTabs{};
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

int tabOf(const QTabWidget *tabs, const QWidget *w)
{
    for (int t = 0; t < tabs->count(); ++t) {
        if (tabs->widget(t)->isAncestorOf(w)) {
            return t;
        }
    }
    return -1;
}

QString captionOf(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        return label->text();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        return button->text();
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        return group->title();
    }
    return QString();
}

// Counts what one load of the window puts into its widgets, tab by tab.
bool measureWork(Fixture &f, const QString &emptyIni)
{
    const auto *tabs = f.window->findChild<QTabWidget *>(QStringLiteral("stbForm"));
    if (!tabs || tabs->count() != kTabs) {
        return false;
    }
    QHash<QWidget *, int> inserted;
    QList<QMetaObject::Connection> connections;
    const auto watch = [&](QWidget *w, QAbstractItemModel *model) {
        connections << QObject::connect(model, &QAbstractItemModel::rowsInserted,
                                        [&inserted, w](const QModelIndex &, int first, int last) {
                                            inserted[w] += last - first + 1;
                                        });
    };
    const QList<QListWidget *> lists = f.window->findChildren<QListWidget *>();
    const QList<QComboBox *> combos = f.window->findChildren<QComboBox *>();
    for (QListWidget *list : lists) {
        watch(list, list->model());
    }
    for (QComboBox *combo : combos) {
        watch(combo, combo->model());
    }
    f.window->LoadUserFile();
    for (const QMetaObject::Connection &c : connections) {
        QObject::disconnect(c);
    }

    for (QListWidget *list : lists) {
        const int t = tabOf(tabs, list);
        if (t >= 0 && inserted.value(list) > 0) {
            QStringList texts;
            for (int row = 0; row < list->count(); ++row) {
                texts << list->item(row)->text();
            }
            f.work[size_t(t)].listEntries << texts;
            ++f.work[size_t(t)].selections; // its first entry selected
        }
    }
    for (QComboBox *combo : combos) {
        const int t = tabOf(tabs, combo);
        if (t < 0) {
            continue;
        }
        ++f.work[size_t(t)].selections;
        if (inserted.value(combo) > 0) {
            QStringList texts;
            for (int row = 0; row < combo->count(); ++row) {
                texts << combo->itemText(row);
            }
            f.work[size_t(t)].comboEntries << texts;
        }
    }
    for (QLineEdit *text : f.window->findChildren<QLineEdit *>()) {
        const int t = tabOf(tabs, text);
        if (t >= 0 && !qobject_cast<QComboBox *>(text->parentWidget())) {
            ++f.work[size_t(t)].texts;
        }
    }
    for (QCheckBox *box : f.window->findChildren<QCheckBox *>()) {
        const int t = tabOf(tabs, box);
        if (t >= 0 && !box->objectName().startsWith(QStringLiteral("ckWrite("))) {
            ++f.work[size_t(t)].boxes;
        }
    }

    // The captions the file gives: those that differ from a window without a file.
    const std::unique_ptr<MainWindow> empty = StartWindow(f.prompts, emptyIni);
    for (QWidget *w : f.window->findChildren<QWidget *>()) {
        const int t = tabOf(tabs, w);
        if (t < 0 || w->objectName().isEmpty()) {
            continue;
        }
        const QString caption = captionOf(w);
        const QWidget *design = empty->findChild<QWidget *>(w->objectName());
        if (!caption.isEmpty() && design && captionOf(design) != caption) {
            ++f.work[size_t(t)].captions;
        }
    }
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
    f.rawPath = WriteSample(f.dir, sample, QStringLiteral("User2.vzp"));
    const QString ini = f.path.isEmpty() ? QString() : WritePkSettings(f.dir, f.path);
    if (f.rawPath.isEmpty() || ini.isEmpty()) {
        return false;
    }
    f.bytes = sample.bytes;
    const QString emptyIni = f.dir.filePath(QStringLiteral("empty.ini"));
    SetIniData(emptyIni, QStringLiteral("AppSetting"), QStringLiteral("mode"), QStringLiteral("1"));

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
    return f.update && measureWork(f, emptyIni);
}

void prepareBare(Fixture &f)
{
    f.bare = std::make_unique<QTabWidget>();
    f.bare->resize(f.window->size());
    for (int t = 0; t < kTabs; ++t) {
        auto *tab = new QWidget(f.bare.get());
        auto *grid = new QGridLayout(tab);
        f.bare->addTab(tab, QStringLiteral("tab %1").arg(t));
        const TabWork &work = f.work[size_t(t)];
        BareTab &bare = f.bareTabs[size_t(t)];
        int cell = 0;
        const auto place = [&](QWidget *w) {
            grid->addWidget(w, cell % 24, cell / 24);
            ++cell;
        };
        for (const QStringList &entries : work.listEntries) {
            auto *list = new QListWidget(tab);
            bare.lists << std::pair{list, entries};
            place(list);
        }
        int filledCombos = 0;
        for (const QStringList &entries : work.comboEntries) {
            auto *combo = new QComboBox(tab);
            combo->setEditable(true);
            bare.filled << std::pair{combo, entries};
            place(combo);
            ++filledCombos;
        }
        for (int i = 0; i < work.texts; ++i) {
            bare.texts << new QLineEdit(tab);
            place(bare.texts.last());
        }
        for (int i = 0; i < work.boxes; ++i) {
            bare.boxes << new QCheckBox(QStringLiteral("box"), tab);
            place(bare.boxes.last());
        }
        // Combo boxes with fixed entries, and those the load fills, are given a selection.
        for (int i = 0; i < work.selections; ++i) {
            if (i < filledCombos) {
                bare.selections << bare.filled.at(i).first;
                continue;
            }
            if (i - filledCombos < bare.lists.size()) {
                continue; // the list boxes' first entries, selected in bareLoad
            }
            auto *combo = new QComboBox(tab);
            for (int k = 0; k < 8; ++k) {
                combo->addItem(QStringLiteral("entry %1").arg(k), k);
            }
            bare.selections << combo;
            place(combo);
        }
        for (int i = 0; i < work.captions; ++i) {
            bare.captions << new QLabel(tab);
            place(bare.captions.last());
        }
    }
    f.bare->show();
    QApplication::processEvents();
}

void bareLoad(Fixture &f, int round)
{
    for (BareTab &tab : f.bareTabs) {
        for (auto &[list, entries] : tab.lists) {
            list->clear();
            list->addItems(entries);
            list->setCurrentRow(0);
        }
        for (auto &[combo, entries] : tab.filled) {
            combo->clear();
            combo->addItems(entries);
        }
        for (qsizetype i = 0; i < tab.texts.size(); ++i) {
            tab.texts.at(i)->setText(QString::number(round * 1000 + i));
        }
        for (QCheckBox *box : tab.boxes) {
            box->setChecked(round != 0);
        }
        for (QComboBox *combo : tab.selections) {
            combo->setCurrentIndex(round % std::max(1, combo->count()));
        }
        for (qsizetype i = 0; i < tab.captions.size(); ++i) {
            tab.captions.at(i)->setText(QStringLiteral("caption %1 %2").arg(round).arg(i));
        }
    }
}

void WindowLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.window->LoadUserFile();
        QApplication::processEvents();
    }
    if (!f.prompts.messages.isEmpty()) {
        state.SkipWithError("the load reported a message");
    }
}

void BareLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    int round = 0;
    for (auto _ : state) {
        round = 1 - round;
        bareLoad(f, round);
        QApplication::processEvents();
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

void BareStore(benchmark::State &state)
{
    Fixture &f = fixture();
    int round = 0;
    for (auto _ : state) {
        round = 1 - round;
        if (!PlatformFile::replaceContents(f.rawPath, f.bytes, f.bytes).ok) {
            state.SkipWithError("atomic write failed");
            break;
        }
        bareLoad(f, round);
        QApplication::processEvents();
    }
}

} // namespace

constexpr int kRepetitions = 5;

BENCHMARK(WindowLoad)->Apply(Medians<kRepetitions, benchmark::kMillisecond>);
BENCHMARK(BareLoad)->Apply(Medians<kRepetitions, benchmark::kMillisecond>);
BENCHMARK(WindowStore)->Apply(Medians<kRepetitions, benchmark::kMillisecond>);
BENCHMARK(BareStore)->Apply(Medians<kRepetitions, benchmark::kMillisecond>);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    Fixture &f = fixture();
    if (!prepare(f)) {
        std::fprintf(stderr, "cannot prepare the main window\n");
        return 1;
    }
    prepareBare(f);

    std::printf("one load fills, per tab: lists (entries), filled combos (entries), texts, "
                "check boxes, selections, captions\n");
    for (int t = 0; t < kTabs; ++t) {
        const TabWork &w = f.work[size_t(t)];
        int listEntries = 0;
        int comboEntries = 0;
        for (const QStringList &e : w.listEntries) {
            listEntries += int(e.size());
        }
        for (const QStringList &e : w.comboEntries) {
            comboEntries += int(e.size());
        }
        std::printf("  tab %d: %lld (%d), %lld (%d), %d, %d, %d, %d\n", t,
                    static_cast<long long>(w.listEntries.size()), listEntries,
                    static_cast<long long>(w.comboEntries.size()), comboEntries, w.texts, w.boxes,
                    w.selections, w.captions);
    }

    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    table.add("window load / bare load", reporter.ratio("WindowLoad", "BareLoad"), 1.3);
    table.add("window store / bare store", reporter.ratio("WindowStore", "BareStore"), 1.3);
    table.print();
    f.window.reset();
    f.bare.reset();
    return 0;
}
