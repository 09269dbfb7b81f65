#pragma once

// The ratios every benchmark of this folder prints after its runs: a reporter
// that shows the runs as usual and keeps each benchmark's real time, CPU time
// and counters, the table that sets each ratio beside its target, and the
// settings every benchmark here runs with.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vz4 {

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

    // The same for their CPU times.
    double cpuRatio(const std::string &a, const std::string &b) const
    {
        return quotient(m_cpuTimes, a, b);
    }

    // The same for a counter both benchmarks report.
    double counterRatio(const std::string &a, const std::string &b,
                        const std::string &counter) const
    {
        return quotient(m_counters, a + '/' + counter, b + '/' + counter);
    }

    // One benchmark's counter over another counter of it.
    double counterQuotient(const std::string &name, const std::string &counter,
                           const std::string &over) const
    {
        return quotient(m_counters, name + '/' + counter, name + '/' + over);
    }

    // The same for each one's time less a counter of it in the time's unit
    // (the time a part of the work took, such as the disk's flushes).
    double ratioWithout(const std::string &a, const std::string &b,
                        const std::string &counter) const
    {
        const double x = timeWithout(a, counter);
        const double y = timeWithout(b, counter);
        return x < 0 || y <= 0 ? -1 : x / y;
    }

private:
    double timeWithout(const std::string &name, const std::string &counter) const
    {
        const auto time = m_times.find(name);
        const auto part = m_counters.find(name + '/' + counter);
        if (time == m_times.end() || part == m_counters.end()) {
            return -1;
        }
        return time->second - part->second;
    }

    void keep(const std::string &name, const Run &run)
    {
        m_times[name] = run.GetAdjustedRealTime();
        m_cpuTimes[name] = run.GetAdjustedCPUTime();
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
    std::map<std::string, double> m_cpuTimes;
    std::map<std::string, double> m_counters;
    std::map<std::string, bool> m_fromMedian;
};

// The ratios of one run, printed as one table after the runs: each ratio with
// its target (none when target <= 0) and whether it meets it.
class RatioTable
{
public:
    void add(const char *what, double ratio, double target = 0)
    {
        m_rows.push_back({what, ratio, target});
    }

    void print() const
    {
        std::printf("%-52s %8s  %-8s\n", "ratio", "measured", "target");
        for (const Row &row : m_rows) {
            if (row.ratio < 0) {
                std::printf("%-52s %8s\n", row.what.c_str(), "-");
                continue;
            }
            if (row.target <= 0) {
                std::printf("%-52s %7.2fx\n", row.what.c_str(), row.ratio);
                continue;
            }
            std::printf("%-52s %7.2fx  <= %.2fx  %s\n", row.what.c_str(), row.ratio, row.target,
                        row.ratio <= row.target ? "met" : "MISSED");
        }
    }

private:
    struct Row
    {
        std::string what;
        double ratio;
        double target;
    };
    std::vector<Row> m_rows;
};

// A single pass swings with the page cache, the disk's flushes and the other
// work of the machine: each benchmark runs Repetitions passes timed by the wall
// clock, and the ratios are taken from their medians.
template <int Repetitions, benchmark::TimeUnit Unit = benchmark::kMicrosecond>
void Medians(benchmark::internal::Benchmark *b)
{
    b->Unit(Unit)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);
}

// Takes the benchmark options of the command line; false when one is unknown.
// The repetitions of all the benchmarks run in a random order, interleaved,
// so that the machine's other work and its drift over the run weigh on the
// editor and its floor alike (an option on the command line still decides).
inline bool TakeBenchmarkArguments(int &argc, char **argv)
{
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleaved);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// Runs the benchmarks and keeps their times in reporter; the ratios follow
// after an empty line.
inline void RunBenchmarks(RatioReporter &reporter)
{
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
}

} // namespace vz4
