/*
 * Holds one process-wide injected fault, which FaultActive compares with its argument. Nested
 * scopes must end in reverse order, since each restores the value it replaced.
 */
#include <platform/kvdith/fault_injection.h>

#include <atomic>

namespace kvdith {

namespace {
std::atomic<Fault> gInjectedKvdithFault{Fault::None};
} // namespace

bool FaultActive(Fault fault) {
    return gInjectedKvdithFault.load(std::memory_order_relaxed) == fault;
}

ScopedFault::ScopedFault(Fault fault) : previous_(gInjectedKvdithFault.exchange(fault)) {}

ScopedFault::~ScopedFault() {
    gInjectedKvdithFault.store(previous_);
}

} // namespace kvdith
