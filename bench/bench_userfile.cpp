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
// flushes. After the runs the ratios are printed as one table.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "PlainLoad.h"
#include "SyncClock.h"
#include "userfile/PlatformFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

constexpr int kRepetitions = 10;

BENCHMARK(RawRead)->Apply(Medians<kRepetitions>);
BENCHMARK(PlainStructLoad)->Apply(Medians<kRepetitions>);
BENCHMARK(Load)->Apply(Medians<kRepetitions>);
BENCHMARK(PlainStore)->Apply(Medians<kRepetitions>);
BENCHMARK(StoreAllTargets)->Apply(Medians<kRepetitions>);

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
    table.add("engine load / plain-struct load", reporter.ratio("Load", "PlainStructLoad"), 1.3);
    table.add("engine load / raw read", reporter.ratio("Load", "RawRead"), 1.8);
    table.add("engine store / plain store, CPU time",
              reporter.cpuRatio("StoreAllTargets", "PlainStore"), 1.2);
    table.add("engine store / plain store, wall time",
              reporter.ratio("StoreAllTargets", "PlainStore"));
    table.add("engine store / plain store, wall time less fsync",
              reporter.ratioWithout("StoreAllTargets", "PlainStore", "fsync_us"));
    table.print();
    return 0;
}
