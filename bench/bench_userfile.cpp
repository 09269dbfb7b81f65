// How much a load and a store of a user file cost beside floors that do the
// same work the plainest way:
//
//   raw read      the whole file with QFile::readAll
//   plain load    the same read, the engine's table location, and every field
//                 a load reads decoded into plain structs (PlainLoad.h: names
//                 into fixed arrays, one bounds check per table)
//   load          ReadUserFile: the read, the location, every table decoded
//                 into the model
//   plain store   the file read, written atomically with
//                 PlatformFile::replaceContents, and read back
//   store         StoreIntoUserFile of all nine targets: check, read, compare,
//                 store steps, the tables located again, atomic replacement,
//                 read back
//
// The stores report the time their flushes to the disk took (fsync_us, per
// store), which swings by milliseconds with the disk; beside the wall time the
// table gives the stores' ratios of CPU time and of wall time less the
// flushes.
//
// Separate runs of two benchmarks meet the machine in different moments, and
// their ratio moves by tenths between runs even with their repetitions
// interleaved. LoadsSideBySide and StoresSideBySide do the same work in one
// loop instead, each iteration timing every side once in an order that turns
// with the iteration, so that both sides of a ratio meet the same moments
// (and every side follows every other equally often); their ratios repeat
// within a few hundredths and carry the targets. After the runs the ratios
// are printed as one table.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "PlainLoad.h"
#include "SyncClock.h"
#include "ThreadCpuClock.h"
#include "userfile/PlatformFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

using namespace vz4;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    QString floorPath; // the plain store's own copy
    QByteArray bytes;
    LoadedUserFile loaded;
    std::unique_ptr<PlainLoad::Model> plain = std::make_unique<PlainLoad::Model>();
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

bool prepare()
{
    Fixture &f = fixture();
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    f.path = WriteSample(f.dir, sample);
    f.floorPath = WriteSample(f.dir, sample, QStringLiteral("User2.vzp"));
    if (f.path.isEmpty() || f.floorPath.isEmpty()) {
        return false;
    }
    f.bytes = sample.bytes;
    return LoadSample(f.path, &f.loaded);
}

void RawRead(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the sample file");
            break;
        }
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void PlainStructLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QByteArray bytes;
        if (!PlainLoad::load(f.path, bytes, *f.plain)) {
            state.SkipWithError("plain load failed");
            break;
        }
        benchmark::DoNotOptimize(f.plain.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void Load(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        LoadOutcome load = ReadUserFile(f.path);
        if (!load.error.ok()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(&load);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// The three loads side by side: each iteration times a raw read, a plain load
// and an engine load, in an order that turns with each iteration, so that
// all three meet the same state of the machine from moment to moment.
void LoadsSideBySide(benchmark::State &state)
{
    Fixture &f = fixture();
    using Clock = std::chrono::steady_clock;
    std::array<Clock::duration, 3> spent{};
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t which = (turn + k) % 3;
            const Clock::time_point start = Clock::now();
            bool ok = true;
            if (which == 0) {
                QFile file(f.path);
                ok = file.open(QIODevice::ReadOnly);
                QByteArray bytes = file.readAll();
                benchmark::DoNotOptimize(bytes.constData());
            } else if (which == 1) {
                QByteArray bytes;
                ok = PlainLoad::load(f.path, bytes, *f.plain);
                benchmark::DoNotOptimize(f.plain.get());
                benchmark::ClobberMemory();
            } else {
                LoadOutcome load = ReadUserFile(f.path);
                ok = load.error.ok();
                benchmark::DoNotOptimize(&load);
            }
            spent[which] += Clock::now() - start;
            if (!ok) {
                state.SkipWithError("a load failed");
                return;
            }
        }
        ++turn;
    }
    const auto us = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    state.counters["raw_us"] = benchmark::Counter(us(spent[0]), benchmark::Counter::kAvgIterations);
    state.counters["plain_us"] =
        benchmark::Counter(us(spent[1]), benchmark::Counter::kAvgIterations);
    state.counters["load_us"] =
        benchmark::Counter(us(spent[2]), benchmark::Counter::kAvgIterations);
}

// Per store: the flushes' share of it.
void reportSyncs(benchmark::State &state, SyncClock &syncs)
{
    state.counters["fsync_us"] =
        benchmark::Counter(syncs.microseconds(), benchmark::Counter::kAvgIterations);
}

void PlainStore(benchmark::State &state)
{
    const Fixture &f = fixture();
    SyncClock syncs;
    for (auto _ : state) {
        if (!PlainAtomicStore(f.floorPath)) {
            state.SkipWithError("atomic write failed");
            break;
        }
    }
    reportSyncs(state, syncs);
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void StoreAllTargets(benchmark::State &state)
{
    const Fixture &f = fixture();
    SyncClock syncs;
    for (auto _ : state) {
        const StoreOutcome store = StoreIntoUserFile(f.loaded, f.loaded.model, WriteTargets::all());
        if (!store.error.ok()) {
            state.SkipWithError("store failed");
            break;
        }
    }
    reportSyncs(state, syncs);
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// The two stores side by side, in an order that turns with each iteration:
// each one's processor time (thread CPU time, the system's work for it
// included), its wall time and its flushes' time, per store.
void StoresSideBySide(benchmark::State &state)
{
    const Fixture &f = fixture();
    using Clock = std::chrono::steady_clock;
    SyncClock syncs;
    std::array<double, 2> cpu{};
    std::array<double, 2> wall{};
    std::array<double, 2> flushes{};
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < 2; ++k) {
            const std::size_t which = (turn + k) % 2;
            const double cpuStart = ThreadCpuMicroseconds();
            const double syncStart = syncs.microseconds();
            const Clock::time_point start = Clock::now();
            const bool ok =
                which == 0
                    ? PlainAtomicStore(f.floorPath)
                    : StoreIntoUserFile(f.loaded, f.loaded.model, WriteTargets::all()).error.ok();
            wall[which] += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            cpu[which] += ThreadCpuMicroseconds() - cpuStart;
            flushes[which] += syncs.microseconds() - syncStart;
            if (!ok) {
                state.SkipWithError("a store failed");
                return;
            }
        }
        ++turn;
    }
    const auto perStore = [&](const char *name, double value) {
        state.counters[name] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    };
    perStore("plain_cpu_us", cpu[0]);
    perStore("store_cpu_us", cpu[1]);
    perStore("plain_wall_us", wall[0]);
    perStore("store_wall_us", wall[1]);
    perStore("plain_less_fsync_us", wall[0] - flushes[0]);
    perStore("store_less_fsync_us", wall[1] - flushes[1]);
}

} // namespace

constexpr int kRepetitions = 10;

BENCHMARK(RawRead)->Apply(Medians<kRepetitions>);
BENCHMARK(PlainStructLoad)->Apply(Medians<kRepetitions>);
BENCHMARK(Load)->Apply(Medians<kRepetitions>);
BENCHMARK(LoadsSideBySide)->Apply(Medians<kRepetitions>);
BENCHMARK(PlainStore)->Apply(Medians<kRepetitions>);
BENCHMARK(StoreAllTargets)->Apply(Medians<kRepetitions>);
BENCHMARK(StoresSideBySide)->Apply(Medians<kRepetitions>);

int main(int argc, char **argv)
{
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    if (!prepare()) {
        std::fprintf(stderr, "cannot prepare the sample user file\n");
        return 1;
    }
    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    // The targets stand beside the side-by-side ratios, whose two sides ran
    // at the same moments; the ratios of the separate runs follow them.
    table.add("side by side: load / plain-struct load",
              reporter.counterQuotient("LoadsSideBySide", "load_us", "plain_us"), 1.3);
    table.add("side by side: load / raw read",
              reporter.counterQuotient("LoadsSideBySide", "load_us", "raw_us"), 1.8);
    table.add("side by side: store / plain store, CPU time",
              reporter.counterQuotient("StoresSideBySide", "store_cpu_us", "plain_cpu_us"), 1.2);
    table.add("side by side: store / plain store, wall time",
              reporter.counterQuotient("StoresSideBySide", "store_wall_us", "plain_wall_us"));
    table.add(
        "side by side: store / plain store, wall less fsync",
        reporter.counterQuotient("StoresSideBySide", "store_less_fsync_us", "plain_less_fsync_us"));
    table.add("separate runs: load / plain-struct load", reporter.ratio("Load", "PlainStructLoad"));
    table.add("separate runs: load / raw read", reporter.ratio("Load", "RawRead"));
    table.add("separate runs: store / plain store, CPU time",
              reporter.cpuRatio("StoreAllTargets", "PlainStore"));
    table.add("separate runs: store / plain store, wall time",
              reporter.ratio("StoreAllTargets", "PlainStore"));
    table.add("separate runs: store / plain store, wall less fsync",
              reporter.ratioWithout("StoreAllTargets", "PlainStore", "fsync_us"));
    table.print();
    return 0;
}
