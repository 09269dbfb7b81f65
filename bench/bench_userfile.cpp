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
// (and every side takes every place in the order equally often); their
// ratios move less from run to run and carry the targets. After the runs the ratios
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

// One raw read, one plain load, one engine load; false when it failed.
bool rawRead(Fixture &f)
{
    QFile file(f.path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.constData());
    return true;
}

bool plainStructLoad(Fixture &f)
{
    QByteArray bytes;
    const bool ok = PlainLoad::load(f.path, bytes, *f.plain);
    benchmark::DoNotOptimize(f.plain.get());
    benchmark::ClobberMemory();
    return ok;
}

bool engineLoad(Fixture &f)
{
    LoadOutcome load = ReadUserFile(f.path);
    benchmark::DoNotOptimize(&load);
    return load.error.ok();
}

// One plain store, one engine store of all targets.
bool plainStore(Fixture &f)
{
    return PlainAtomicStore(f.floorPath);
}

bool engineStore(Fixture &f)
{
    return StoreIntoUserFile(f.loaded, f.loaded.model, WriteTargets::all()).error.ok();
}

using Work = bool (*)(Fixture &);

void repeat(benchmark::State &state, Work work, const char *failure)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (!work(f)) {
            state.SkipWithError(failure);
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void RawRead(benchmark::State &state)
{
    repeat(state, rawRead, "cannot read the sample file");
}

void PlainStructLoad(benchmark::State &state)
{
    repeat(state, plainStructLoad, "plain load failed");
}

void Load(benchmark::State &state)
{
    repeat(state, engineLoad, "load failed");
}

// The works side by side: each iteration does every one once, in an order
// that turns with each iteration, so that all meet the same state of the
// machine from moment to moment. measure(k, work) times work k and returns
// whether it succeeded.
template <std::size_t N, typename Measure>
void sideBySide(benchmark::State &state, const std::array<Work, N> &works, Measure measure)
{
    Fixture &f = fixture();
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t which = (turn + k) % N;
            if (!measure(which, [&] { return works[which](f); })) {
                state.SkipWithError("a side failed");
                return;
            }
        }
        ++turn;
    }
}

void perIteration(benchmark::State &state, const char *name, double value)
{
    state.counters[name] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A raw read, a plain load and an engine load side by side, each one's time
// per load.
void LoadsSideBySide(benchmark::State &state)
{
    std::array<double, 3> spent{};
    sideBySide<3>(state, {rawRead, plainStructLoad, engineLoad}, [&](std::size_t k, auto work) {
        const Clock::time_point start = Clock::now();
        const bool ok = work();
        spent[k] += microsecondsSince(start);
        return ok;
    });
    perIteration(state, "raw_us", spent[0]);
    perIteration(state, "plain_us", spent[1]);
    perIteration(state, "load_us", spent[2]);
}

void PlainStore(benchmark::State &state)
{
    SyncClock syncs;
    repeat(state, plainStore, "atomic write failed");
    perIteration(state, "fsync_us", syncs.microseconds()); // the flushes' share
}

void StoreAllTargets(benchmark::State &state)
{
    SyncClock syncs;
    repeat(state, engineStore, "store failed");
    perIteration(state, "fsync_us", syncs.microseconds()); // the flushes' share
}

// The two stores side by side: each one's processor time (thread CPU time,
// the system's work for it included), its wall time and its wall time less
// its flushes, per store.
void StoresSideBySide(benchmark::State &state)
{
    SyncClock syncs;
    std::array<double, 2> cpu{};
    std::array<double, 2> wall{};
    std::array<double, 2> flushes{};
    sideBySide<2>(state, {plainStore, engineStore}, [&](std::size_t k, auto work) {
        const double cpuStart = ThreadCpuMicroseconds();
        const double syncStart = syncs.microseconds();
        const Clock::time_point start = Clock::now();
        const bool ok = work();
        wall[k] += microsecondsSince(start);
        cpu[k] += ThreadCpuMicroseconds() - cpuStart;
        flushes[k] += syncs.microseconds() - syncStart;
        return ok;
    });
    perIteration(state, "plain_cpu_us", cpu[0]);
    perIteration(state, "store_cpu_us", cpu[1]);
    perIteration(state, "plain_wall_us", wall[0]);
    perIteration(state, "store_wall_us", wall[1]);
    perIteration(state, "plain_less_fsync_us", wall[0] - flushes[0]);
    perIteration(state, "store_less_fsync_us", wall[1] - flushes[1]);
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
