#pragma once
// A console reporter that keeps each run's real and processor time, so a benchmark can print its
// ratios to a reference measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
                processorTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const std::string &ours, const std::string &reference, double target) const {
        const auto a = times.find(ours);
        const auto b = times.find(reference);
        if (a != times.end() && b != times.end())
            std::printf("%s / %s: %.2f (target <= %.1f)\n", ours.c_str(), reference.c_str(),
                        a->second / b->second, target);
    }
    // The wall-clock ratio against its target, with the processor-time ratio beside it.
    void PrintRatios(const std::string &ours, const std::string &reference, double target) const {
        const auto a = times.find(ours), b = times.find(reference);
        const auto pa = processorTimes.find(ours), pb = processorTimes.find(reference);
        if (a != times.end() && b != times.end() && pa != processorTimes.end() && pb != processorTimes.end())
            std::printf("%s / %s: %.2f (target <= %.1f), processor time %.2f\n", ours.c_str(),
                        reference.c_str(), a->second / b->second, target, pa->second / pb->second);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> processorTimes;
};
