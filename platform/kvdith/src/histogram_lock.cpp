/*
 * Ties a histogram's lock to a scope; a failed lock leaves data_ null, and the destructor then
 * skips the unlock.
 */
#include <platform/kvdith/histogram_lock.h>

namespace kvdith {

HistogramLock::HistogramLock(KDHISTOGRAM histogram)
    : histogram_(histogram), data_(KDLockHistogram(histogram)) {
    if (data_ != nullptr)
        firstWord_ = data_->size;
}

HistogramLock::~HistogramLock() {
    if (data_ != nullptr)
        KDUnlockHistogram(histogram_);
}

} // namespace kvdith
