/*
 * Estimates the processor's clock rate by counting counter ticks across a busy wait of known
 * length. The same wait run with zero milliseconds returns at once, which measures the cost of the
 * call itself.
 */
#include <lacewyn/shellutil/cpu_clock.h>

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace lacewyn {

uint64_t ReadCycleCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

int64_t CyclesDuring(const std::function<void(int)> &function, int argument) {
    try {
        const uint64_t before = ReadCycleCounter();
        function(argument);
        return static_cast<int64_t>(ReadCycleCounter() - before);
    } catch (...) {
        return -1;
    }
}

void BusyWaitMs(int milliseconds) {
    if (milliseconds <= 0)
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
    }
}

void CpuClock::MeasureCpuClock() {
    constexpr int kWaitMs = 50;
    const int64_t busy = CyclesDuring(&BusyWaitMs, kWaitMs);
    const int64_t empty = CyclesDuring(&BusyWaitMs, 0);
    // With a counter running at 3 GHz, 50 ms gives about 150,000,000 ticks; divided by 50 and by
    // 1000 that is 3000.
    mhz_ = (busy - empty) / kWaitMs / 1000;
}

} // namespace lacewyn
