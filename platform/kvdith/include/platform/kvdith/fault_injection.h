#pragma once
// Failures of the library's allocating calls on demand, so callers' tests can walk their failure
// paths: while a ScopedFault lives, the named call answers null.
namespace kvdith {

enum class Fault { None, HistogramAllocation, HistogramLock, DitheringStart };

bool FaultActive(Fault fault);

class ScopedFault {
public:
    explicit ScopedFault(Fault fault);
    ~ScopedFault();
    ScopedFault(const ScopedFault &) = delete;
    ScopedFault &operator=(const ScopedFault &) = delete;

private:
    Fault previous_;
};

} // namespace kvdith
