// How long the editor takes to start on a user file and quit, and how much
// memory it holds at its peak, beside a floor that shows the same screen with
// plain Qt classes. Each is started as a program of its own, offscreen, and
// waited for:
//
//   editor start  vz_start_editor: the main window started with a settings
//                 file naming a full PK sample, the file loaded, the window
//                 shown, painted once and closed (its settings written)
//   floor start   vz_start_floor: the same first screen (menus, tabs, the
//                 city page with its entries, texts, layouts and hidden inner
//                 tabs) built from StartScreen.cpp, which vz_make_start_floor
//                 writes from the editor's window; shown, painted once, closed
//   bare start    vz_start_bare: a QMainWindow with five empty tabs, shown,
//                 painted once and closed (what Qt itself costs)
//
// Each run reports the child's peak resident memory (peak_rss_kb, from
// wait4). After the runs the ratios of time and memory are printed.

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#ifndef _WIN32

#include "BenchFiles.h"
#include "BenchWindow.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>

using namespace vz4;

extern char **environ;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QByteArray ini;
    QByteArray log; // what the programs print
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

bool prepare()
{
    Fixture &f = fixture();
    const QString path = WriteSample(f.dir, Sample::makeSample(Sample::Edition::Pk));
    const QString ini = path.isEmpty() ? QString() : WritePkSettings(f.dir, path);
    if (ini.isEmpty()) {
        return false;
    }
    f.ini = ini.toLocal8Bit();
    f.log = f.dir.filePath(QStringLiteral("programs.log")).toLocal8Bit();
    return true;
}

// Runs the program to its end; its peak resident memory in KiB, or -1 when
// it could not be started or did not exit with 0.
long runChild(const char *program, const char *argument)
{
    char *argv[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, fixture().log.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    struct rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss; // KiB on Linux
}

// Runs the program once and raises peak to its peak resident memory; false
// (the run skipped, the programs' output kept) when it failed.
bool runOnce(benchmark::State &state, const char *program, const char *argument, long &peak)
{
    const long rss = runChild(program, argument);
    if (rss < 0) {
        std::fprintf(stderr, "%s failed; its output is in %s\n", program,
                     fixture().log.constData());
        fixture().dir.setAutoRemove(false);
        state.SkipWithError("the program failed");
        return false;
    }
    peak = std::max(peak, rss);
    return true;
}

void measure(benchmark::State &state, const char *program, const char *argument)
{
    long peak = 0;
    for (auto _ : state) {
        if (!runOnce(state, program, argument, peak)) {
            break;
        }
    }
    state.counters["peak_rss_kb"] = double(peak);
}

void EditorStart(benchmark::State &state)
{
    measure(state, VZ_START_EDITOR, fixture().ini.constData());
}

void FloorStart(benchmark::State &state)
{
    measure(state, VZ_START_FLOOR, nullptr);
}

void BareStart(benchmark::State &state)
{
    measure(state, VZ_START_BARE, nullptr);
}

// The three programs side by side: each iteration starts every one of them
// once, in an order that turns with the iteration, so that the editor and
// its floors meet the same moments of the machine (and each takes every
// place in the order equally often). Reports each one's time per start and the editor's
// and the floor's peak resident memory.
void StartsSideBySide(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    struct Program
    {
        const char *path;
        const char *argument;
        const char *timeCounter;
        double ms = 0;
        long peak = 0;
    };
    std::array<Program, 3> programs{{{VZ_START_EDITOR, fixture().ini.constData(), "editor_ms"},
                                     {VZ_START_FLOOR, nullptr, "floor_ms"},
                                     {VZ_START_BARE, nullptr, "bare_ms"}}};
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program &p = programs[(turn + k) % programs.size()];
            const Clock::time_point start = Clock::now();
            const bool ran = runOnce(state, p.path, p.argument, p.peak);
            p.ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!ran) {
                return;
            }
        }
        ++turn;
    }
    for (const Program &p : programs) {
        state.counters[p.timeCounter] =
            benchmark::Counter(p.ms, benchmark::Counter::kAvgIterations);
    }
    state.counters["editor_peak_rss_kb"] = double(programs[0].peak);
    state.counters["floor_peak_rss_kb"] = double(programs[1].peak);
}

} // namespace

constexpr int kRepetitions = 5;

BENCHMARK(EditorStart)->Apply(Medians<kRepetitions, benchmark::kMillisecond>)->MinTime(1.0);
BENCHMARK(FloorStart)->Apply(Medians<kRepetitions, benchmark::kMillisecond>)->MinTime(1.0);
BENCHMARK(BareStart)->Apply(Medians<kRepetitions, benchmark::kMillisecond>)->MinTime(1.0);
BENCHMARK(StartsSideBySide)->Apply(Medians<kRepetitions, benchmark::kMillisecond>)->MinTime(1.0);

int main(int argc, char **argv)
{
    if (!TakeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!prepare()) {
        std::fprintf(stderr, "cannot prepare the sample user file\n");
        return 1;
    }
    RatioReporter reporter;
    RunBenchmarks(reporter);
    RatioTable table;
    // The targets stand beside the side-by-side ratios, whose sides ran at
    // the same moments; the ratios of the separate runs follow them.
    table.add("side by side: editor start / same-screen floor",
              reporter.counterQuotient("StartsSideBySide", "editor_ms", "floor_ms"), 1.1);
    table.add(
        "side by side: editor peak memory / floor",
        reporter.counterQuotient("StartsSideBySide", "editor_peak_rss_kb", "floor_peak_rss_kb"),
        1.15);
    table.add("side by side: same-screen floor / bare window",
              reporter.counterQuotient("StartsSideBySide", "floor_ms", "bare_ms"));
    table.add("separate runs: editor start / same-screen floor",
              reporter.ratio("EditorStart", "FloorStart"));
    table.add("separate runs: editor peak memory / floor",
              reporter.counterRatio("EditorStart", "FloorStart", "peak_rss_kb"));
    table.add("separate runs: same-screen floor / bare window",
              reporter.ratio("FloorStart", "BareStart"));
    table.print();
    return 0;
}

#else

int main()
{
    std::printf("The start-up benchmark runs on POSIX systems only.\n");
    return 0;
}

#endif
