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
//   checked plain store
//                 the plain store and the checks that a store of the editor
//                 may not go without, each done the plainest way: the store
//                 lock held throughout (PlatformFile::lockForStore), the bytes
//                 read compared with the bytes as loaded, and the bytes as
//                 loaded compared with the bytes last stored (the comparison
//                 that decides whether a backup is made)
//   store         StoreIntoUserFile of all nine targets: the lock, the check
//                 that the file may be written, read, compare, store steps,
//                 the tables located again, the backup decision, atomic
//                 replacement, read back
//
// The stores report the time their flushes to the disk took (fsync_us, per
// store), which swings by milliseconds with the disk; beside the wall time the
// table gives the stores' ratios of CPU time and of wall time less the
// flushes. Each store has a folder of its own, so that no store's flush of
// its folder writes what another store changed there.
//
// Separate runs of two benchmarks meet the machine in different moments, and
// their ratio moves by tenths between runs even with their repetitions
// interleaved. LoadsSideBySide and StoresSideBySide do the same work in one
// loop instead, each iteration timing every side once in an order that turns
// with the iteration, so that the sides of a ratio meet the same moments
// (and every side takes every place in the order equally often); their
// ratios carry the targets. What one side leaves behind must not be charged
// to the next: each timed run follows an untimed run of the same side, and
// freed memory stays with the process (see main). After the runs the ratios
// are printed as one table.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "PlainLoad.h"
#include "SyncClock.h"
#include "ThreadCpuClock.h"
#include "userfile/PlatformFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace vz4;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    QString floorPath;   // the plain store's own copy
    QString checkedPath; // the checked plain store's own copy
    QByteArray bytes;
    QByteArray lastStored; // what the checked plain store last wrote, in a buffer of its own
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
    const QDir folder(f.dir.path());
    for (const char *store : {"engine", "plain", "checked"}) {
        if (!folder.mkpath(QLatin1String(store))) {
            return false;
        }
    }
    f.path = WriteSample(f.dir, sample, QStringLiteral("engine/User1.vzp"));
    f.floorPath = WriteSample(f.dir, sample, QStringLiteral("plain/User1.vzp"));
    f.checkedPath = WriteSample(f.dir, sample, QStringLiteral("checked/User1.vzp"));
    if (f.path.isEmpty() || f.floorPath.isEmpty() || f.checkedPath.isEmpty()) {
        return false;
    }
    f.bytes = sample.bytes;
    f.lastStored = QByteArray(sample.bytes.constData(), sample.bytes.size());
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

// The stores: plain, plain with the checks, and the engine's store of all
// targets; false when one failed.
bool plainStore(Fixture &f)
{
    return PlainAtomicStore(f.floorPath);
}

// The plain store with the checks of the editor's store: under the store
// lock, the file read is compared with the bytes as loaded (a store is
// refused when they differ), and the bytes as loaded with the bytes last
// stored; then the file is written atomically and read back.
bool checkedPlainStore(Fixture &f)
{
    PlatformFile::StoreLock lock;
    if (!PlatformFile::lockForStore(f.checkedPath, lock).ok) {
        return false;
    }
    QByteArray stored;
    const bool ok = PlainAtomicStore(f.checkedPath, [&](const QByteArray &current) {
        if (current != f.bytes) {
            return false;
        }
        bool sameAsLastStored = f.bytes == f.lastStored;
        benchmark::DoNotOptimize(sameAsLastStored);
        stored = current;
        return true;
    });
    if (ok) {
        f.lastStored = stored;
    }
    return ok;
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
// machine from moment to moment. Each timed run follows an untimed run of the
// same work: what another work leaves behind (its data in the caches, the
// file system's metadata that the next flush writes) then falls on that
// untimed run, so that no work is charged for another's. measure(k, work)
// times work k and returns whether it succeeded.
template <std::size_t N, typename Measure>
void sideBySide(benchmark::State &state, const std::array<Work, N> &works, Measure measure)
{
    Fixture &f = fixture();
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t which = (turn + k) % N;
            state.PauseTiming();
            const bool warm = works[which](f);
            state.ResumeTiming();
            if (!warm || !measure(which, [&] { return works[which](f); })) {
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

// The three stores side by side: each one's processor time (thread CPU time,
// the system's work for it included), and for the plain store and the store
// their wall time and their wall time less their flushes, per store.
void StoresSideBySide(benchmark::State &state)
{
    SyncClock syncs;
    std::array<double, 3> cpu{};
    std::array<double, 3> wall{};
    std::array<double, 3> flushes{};
    sideBySide<3>(state, {plainStore, checkedPlainStore, engineStore},
                  [&](std::size_t k, auto work) {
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
    perIteration(state, "checked_cpu_us", cpu[1]);
    perIteration(state, "store_cpu_us", cpu[2]);
    perIteration(state, "plain_wall_us", wall[0]);
    perIteration(state, "store_wall_us", wall[2]);
    perIteration(state, "plain_less_fsync_us", wall[0] - flushes[0]);
    perIteration(state, "store_less_fsync_us", wall[2] - flushes[2]);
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
#if defined(__GLIBC__)
    // Every side reads the whole file into a new buffer. By default the
    // allocator hands large freed blocks back to the system, and which side
    // then pays for the fresh pages of the next buffer (some 235 page faults
    // and their zeroing, a few hundred microseconds) depends on which side
    // ran before it. Freed memory stays with the process instead, so that no
    // side pays for another's frees.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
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
    // Beside the target: the store against the plain store that makes the
    // same checks, which tells the store's own cost from what its checks cost.
    table.add("side by side: store / checked plain store, CPU time",
              reporter.counterQuotient("StoresSideBySide", "store_cpu_us", "checked_cpu_us"));
    table.add("side by side: checked / plain store, CPU time",
              reporter.counterQuotient("StoresSideBySide", "checked_cpu_us", "plain_cpu_us"));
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
