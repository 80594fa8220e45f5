#pragma once
// Processor-clock measurement: time-stamp counter cycles over a timed busy wait.
#include <cstdint>
#include <functional>

namespace lacewyn {

// The time-stamp counter where the processor has one, else steady-clock nanoseconds.
uint64_t ReadCycleCounter();
// Counter cycles spent calling function(argument); -1 when it throws.
int64_t CyclesDuring(const std::function<void(int)> &function, int argument);
// Spins on the steady clock until milliseconds have passed; nothing for 0 or less.
void BusyWaitMs(int milliseconds);

class CpuClock {
public:
    // Cycles of a 50 ms busy wait, less those of an empty one, per microsecond.
    void MeasureCpuClock();
    int64_t Mhz() const { return mhz_; }

private:
    int64_t mhz_ = 0;
};

} // namespace lacewyn
