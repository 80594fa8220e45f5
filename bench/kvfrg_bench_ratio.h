#pragma once
// Console reporter for the kvfrg benchmarks: keeps each run's time (the median when repeated)
// and prints the ratios asked for after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class KvfrgRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                seconds_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "ratio <label>: ours / reference" for each pair that ran.
    void PrintRatios(const std::vector<std::pair<std::string, std::string>> &pairs) {
        for (const auto &[name, time] : medians_)
            seconds_[name] = time;
        for (const auto &[ours, reference] : pairs) {
            const auto a = seconds_.find(ours), b = seconds_.find(reference);
            if (a != seconds_.end() && b != seconds_.end())
                std::printf("ratio %s / %s: %.2f\n", ours.c_str(), reference.c_str(), a->second / b->second);
        }
    }

private:
    std::map<std::string, double> seconds_, medians_;
};

// Runs the registered benchmarks and prints the ratios.
inline int RunWithRatios(int argc, char **argv, const std::vector<std::pair<std::string, std::string>> &pairs) {
    benchmark::Initialize(&argc, argv);
    KvfrgRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}
