#pragma once
// Processor time of this process, and the best of several timed runs (the machine may be shared).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

inline double ProcessMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Best of runs calls of f, in milliseconds of processor time; f's answer is kept from the optimiser.
template <typename F> double BestOf(int runs, F &&f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double start = ProcessMilliseconds();
        benchmark::DoNotOptimize(f());
        best = std::min(best, ProcessMilliseconds() - start);
    }
    return best;
}
