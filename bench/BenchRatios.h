#pragma once

// The ratios every benchmark of this folder prints after its runs: a reporter
// that shows the runs as usual and keeps each benchmark's real time (and its
// counters), the line that sets a ratio beside its target, and the settings
// every benchmark here runs with.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string &name = run.run_name.function_name;
            // With repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    keep(name, run);
                    m_fromMedian[name] = true;
                }
            } else if (!m_fromMedian[name]) {
                keep(name, run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // a's time over b's; a negative value when either run is missing.
    double ratio(const std::string &a, const std::string &b) const
    {
        return quotient(m_times, a, b);
    }

    // The same for a counter both benchmarks report.
    double counterRatio(const std::string &a, const std::string &b,
                        const std::string &counter) const
    {
        return quotient(m_counters, a + '/' + counter, b + '/' + counter);
    }

private:
    void keep(const std::string &name, const Run &run)
    {
        m_times[name] = run.GetAdjustedRealTime();
        for (const auto &[counter, value] : run.counters) {
            m_counters[name + '/' + counter] = value.value;
        }
    }

    static double quotient(const std::map<std::string, double> &values, const std::string &a,
                           const std::string &b)
    {
        const auto x = values.find(a);
        const auto y = values.find(b);
        if (x == values.end() || y == values.end() || y->second <= 0) {
            return -1;
        }
        return x->second / y->second;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_counters;
    std::map<std::string, bool> m_fromMedian;
};

// One line: the ratio, and whether it meets its target (none when target <= 0).
inline void PrintRatio(const char *what, double ratio, double target = 0)
{
    if (ratio < 0) {
        std::printf("%-40s not measured\n", what);
    } else if (target <= 0) {
        std::printf("%-40s %6.2fx\n", what, ratio);
    } else {
        std::printf("%-40s %6.2fx  (target at most %.1fx: %s)\n", what, ratio, target,
                    ratio <= target ? "met" : "NOT met");
    }
}

// A single pass swings with the page cache, the disk's flushes and the other
// work of the machine: each benchmark runs Repetitions passes timed by the wall
// clock, and the ratios are taken from their medians.
template <int Repetitions, benchmark::TimeUnit Unit = benchmark::kMicrosecond>
void Medians(benchmark::internal::Benchmark *b)
{
    b->Unit(Unit)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);
}

// Takes the benchmark options of the command line; false when one is unknown.
inline bool TakeBenchmarkArguments(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Runs the benchmarks and keeps their times in reporter; the ratios follow
// after an empty line.
inline void RunBenchmarks(RatioReporter &reporter)
{
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
}
