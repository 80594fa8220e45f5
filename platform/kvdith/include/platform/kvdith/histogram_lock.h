#pragma once
// Keeps a histogram locked for a scope, so every exit path unlocks it.
#include <platform/kvdith/kvdith.h>

#include <cstdint>

namespace kvdith {

class HistogramLock {
public:
    explicit HistogramLock(KDHISTOGRAM histogram);
    ~HistogramLock();
    HistogramLock(const HistogramLock &) = delete;
    HistogramLock &operator=(const HistogramLock &) = delete;

    // Null when the lock failed.
    KDHISTOGRAMDATA *Data() const { return data_; }
    int32_t FirstWord() const { return firstWord_; }

private:
    KDHISTOGRAM histogram_;
    KDHISTOGRAMDATA *data_;
    int32_t firstWord_ = 0;
};

} // namespace kvdith
