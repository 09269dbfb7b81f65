// How long switching cities on the city page takes beside setting the same
// values into bare Qt widgets of the same kinds. Run offscreen
// (QT_QPA_PLATFORM=offscreen).
//
//   city switch   selecting another entry of lstCity in the real main window:
//                 the city shown is committed, the new one looked up and shown
//                 (index box, number, scale, defence, three amounts, two
//                 coordinates, name, ten culture levels, owner, 75 member
//                 slots, culture sphere, 24 troop-type boxes)
//   bare widgets  the same 121 values set into QLineEdit, QDoubleSpinBox,
//                 QComboBox and QCheckBox, laid out on three tabs as the page
//                 is, and the 89 numbers and 24 boxes read back as a commit does
//   bare texts    the same, with the 89 numbers as plain QLineEdit texts (the
//                 text box a numeric field is built on, without a spinner)
//
// All alternate between two records, so every value set is a change. After
// the runs the ratios of the city switch to both are printed; the target is
// the one against the bare widgets.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTexts = 7;    // index box, number, scale, two coordinates, name, scale again
constexpr int kNumbers = 89; // defence, three amounts, ten culture levels, 75 member slots
constexpr int kCombos = 2;   // owner, culture sphere
constexpr int kBoxes = 24;   // troop types
constexpr int kMembers = 75; // of kNumbers, on the second tab

struct Fixture
{
    QTemporaryDir dir;
    QuietPrompts prompts;
    std::unique_ptr<MainWindow> window;
    QListWidget *cities = nullptr;

    std::unique_ptr<QTabWidget> bare;
    std::array<QLineEdit *, kTexts> texts{};
    std::array<QDoubleSpinBox *, kNumbers> numbers{};
    std::array<QLineEdit *, kNumbers> numberTexts{};
    std::array<QComboBox *, kCombos> combos{};
    std::array<QCheckBox *, kBoxes> boxes{};
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

bool prepareWindow(Fixture &f)
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    // Neighbouring cities differ in every value shown, so that each switch
    // changes every control as the bare widgets are changed.
    for (int c = 0; c < 80; ++c) {
        const qint64 p = sample.layout.cityBase + qint64(c) * sample.layout.cityStride;
        Sample::putU8(sample.bytes, p + 99, quint8(c % 2));
        for (int j = 0; j < 10; ++j) {
            Sample::putU8(sample.bytes, p + 100 + j, quint8((c * 5 + j) % 200));
        }
        for (int k = 0; k < 3; ++k) {
            Sample::putU8(sample.bytes, p + 120 + k, c % 2 ? 0xAA : 0x55);
        }
        for (int j = 0; j < kMembers; ++j) {
            Sample::putS16(sample.bytes, p + 137 + 2 * j, qint16((c * 3 + j) % 500));
        }
    }
    const QString path = WriteSample(f.dir, sample);
    const QString ini = path.isEmpty() ? QString() : WritePkSettings(f.dir, path);
    if (ini.isEmpty()) {
        return false;
    }
    f.window = StartWindow(f.prompts, ini);
    f.cities = f.window->findChild<QListWidget *>(QStringLiteral("lstCity"));
    if (!f.cities || f.cities->count() < 2 || !f.prompts.messages.isEmpty()) {
        std::fprintf(stderr, "the sample did not load\n");
        return false;
    }
    return true;
}

void prepareBare(Fixture &f)
{
    f.bare = std::make_unique<QTabWidget>();
    std::array<QWidget *, 3> tabs{};
    std::array<QGridLayout *, 3> grids{};
    for (size_t t = 0; t < tabs.size(); ++t) {
        tabs[t] = new QWidget(f.bare.get());
        grids[t] = new QGridLayout(tabs[t]);
        f.bare->addTab(tabs[t], QStringLiteral("tab %1").arg(t));
    }
    for (int i = 0; i < kTexts; ++i) {
        f.texts[size_t(i)] = new QLineEdit(tabs[0]);
        grids[0]->addWidget(f.texts[size_t(i)], i, 0);
    }
    for (int i = 0; i < kNumbers; ++i) {
        const bool member = i >= kNumbers - kMembers;
        auto *field = new QDoubleSpinBox(tabs[member ? 1 : 0]);
        field->setDecimals(0);
        field->setRange(0, 50000);
        f.numbers[size_t(i)] = field;
        auto *text = new QLineEdit(tabs[member ? 1 : 0]);
        text->setAlignment(Qt::AlignRight);
        f.numberTexts[size_t(i)] = text;
        if (member) {
            grids[1]->addWidget(field, i / 5, 2 * (i % 5));
            grids[1]->addWidget(text, i / 5, 2 * (i % 5) + 1);
        } else {
            grids[0]->addWidget(field, i, 1);
            grids[0]->addWidget(text, i, 3);
        }
    }
    for (int i = 0; i < kCombos; ++i) {
        auto *combo = new QComboBox(tabs[0]);
        combo->setEditable(true);
        for (int k = 0; k < 60; ++k) {
            combo->addItem(QStringLiteral("%1:entry").arg(k, 3, 10, QLatin1Char('0')), k);
        }
        f.combos[size_t(i)] = combo;
        grids[0]->addWidget(combo, i, 2);
    }
    for (int i = 0; i < kBoxes; ++i) {
        f.boxes[size_t(i)] = new QCheckBox(QStringLiteral("box %1").arg(i), tabs[2]);
        grids[2]->addWidget(f.boxes[size_t(i)], i % 8, i / 8);
    }
    f.bare->show();
    QApplication::processEvents();
}

void CitySwitch(benchmark::State &state)
{
    Fixture &f = fixture();
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        f.cities->setCurrentRow(row);
    }
}

// The numbers as the bare widgets and the bare texts hold them.
double numberOf(const QDoubleSpinBox *field)
{
    return field->value();
}

double numberOf(const QLineEdit *field)
{
    return field->text().toDouble();
}

void setNumber(QDoubleSpinBox *field, int value)
{
    field->setValue(value);
}

void setNumber(QLineEdit *field, int value)
{
    field->setText(QString::number(value));
}

// One switch after another on the bare widgets, the numbers held in numbers.
template <typename Field>
void switchBare(benchmark::State &state, const std::array<Field *, kNumbers> &numbers)
{
    Fixture &f = fixture();
    int record = 0;
    double sum = 0;
    for (auto _ : state) {
        record = 1 - record;
        // Commit: read back the numbers and boxes.
        for (const Field *field : numbers) {
            sum += numberOf(field);
        }
        for (QCheckBox *box : f.boxes) {
            sum += box->isChecked();
        }
        // Show: set every value.
        for (int i = 0; i < kTexts; ++i) {
            f.texts[size_t(i)]->setText(QString::number(record * 1000 + i));
        }
        for (int i = 0; i < kNumbers; ++i) {
            setNumber(numbers[size_t(i)], record * 100 + i);
        }
        for (int i = 0; i < kCombos; ++i) {
            f.combos[size_t(i)]->setCurrentIndex(f.combos[size_t(i)]->findData(record * 7 + i));
        }
        for (int i = 0; i < kBoxes; ++i) {
            f.boxes[size_t(i)]->setChecked(((i + record) & 1) != 0);
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BareWidgets(benchmark::State &state)
{
    switchBare(state, fixture().numbers);
}

void BareTexts(benchmark::State &state)
{
    switchBare(state, fixture().numberTexts);
}

} // namespace

constexpr int kRepetitions = 5;

BENCHMARK(CitySwitch)->Apply(Medians<kRepetitions>);
BENCHMARK(BareWidgets)->Apply(Medians<kRepetitions>);
BENCHMARK(BareTexts)->Apply(Medians<kRepetitions>);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    Fixture &f = fixture();
    if (!prepareWindow(f)) {
        return 1;
    }
    prepareBare(f);
    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    table.add("city switch / bare widgets", reporter.ratio("CitySwitch", "BareWidgets"), 1.3);
    table.add("city switch / bare texts", reporter.ratio("CitySwitch", "BareTexts"));
    table.print();
    f.window.reset();
    f.bare.reset();
    return 0;
}
