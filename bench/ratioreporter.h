#pragma once

// The console report, keeping each benchmark's adjusted time per iteration
// and CPU time (in seconds) and its rate counters for the ratios a benchmark prints at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds; // robust when the machine is busy
    std::map<std::string, double> bytesPerSecond;

    // The median over repetitions when the benchmark was repeated, else its
    // one run; 0 when it did not run.
    double cpuSecondsOf(const std::string &name) const
    {
        for (const std::string &key : {name + "_median", name}) {
            const auto it = cpuSeconds.find(key);
            if (it != cpuSeconds.end())
                return it->second;
        }
        return 0;
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            seconds[name] =
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
            cpuSeconds[name] =
                run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto bps = run.counters.find("bytes_per_second");
            if (bps != run.counters.end())
                bytesPerSecond[name] = bps->second;
        }
    }
};

// Runs the registered benchmarks into the reporter. Unless the command line
// says otherwise: five rounds of each in random order, so that a machine
// speeding up or slowing down during the run does not favour the ones that
// happen to run first; the ratios use the medians.
inline void RunInterleaved(int argc, char **argv, RatioReporter &reporter)
{
    std::vector<char *> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (std::none_of(args.begin() + 1, args.end(), [](const char *a) {
            return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
        }))
        args.insert(args.begin() + 1, {repetitions, interleaving, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
