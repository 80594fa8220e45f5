#pragma once
// Processor time of this process, and the best of several timed runs (the machine may be shared).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

struct RunTimes {
    double wall = 1e300, processor = 1e300; // milliseconds
};

// The best wall-clock and the best processor time of runs calls of f, for work that may use more
// than one core.
template <typename F> RunTimes BestTimesOf(int runs, F &&f) {
    RunTimes best;
    for (int i = 0; i < runs; ++i) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double start = ProcessMilliseconds();
        benchmark::DoNotOptimize(f());
        best.processor = std::min(best.processor, ProcessMilliseconds() - start);
        best.wall = std::min(
            best.wall,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    }
    return best;
}
