// How much a load and a store of a user file cost beside the plain file
// operations they are built on: reading the file, and writing it atomically.
//
//   raw read   the whole file with QFile::readAll
//   load       ReadUserFile: that read, the table location, every table decoded
//   raw write  PlatformFile::replaceContents of the same bytes
//   store      StoreIntoUserFile of all nine targets: check, read, compare,
//              store steps, atomic replacement, read back
//
// After the runs the ratios load/raw read and store/raw write are printed.

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "PlatformFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    LoadedUserFile loaded;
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
    if (f.path.isEmpty()) {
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

void RawAtomicWrite(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        const PlatformFile::Result r = PlatformFile::replaceContents(f.path, f.bytes, f.bytes);
        if (!r.ok) {
            state.SkipWithError("atomic write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void StoreAllTargets(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        const StoreOutcome store = StoreIntoUserFile(f.loaded, f.loaded.model, WriteTargets::all());
        if (!store.error.ok()) {
            state.SkipWithError("store failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

} // namespace

constexpr int kRepetitions = 10;

BENCHMARK(RawRead)->Apply(Medians<kRepetitions>);
BENCHMARK(Load)->Apply(Medians<kRepetitions>);
BENCHMARK(RawAtomicWrite)->Apply(Medians<kRepetitions>);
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
    PrintRatio("load / raw read", reporter.ratio("Load", "RawRead"), 1.5);
    PrintRatio("store / raw write", reporter.ratio("StoreAllTargets", "RawAtomicWrite"), 1.2);
    return 0;
}
