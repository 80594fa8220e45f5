/*
 * Checks that HistogramLock gives access to a histogram's data within a scope, and that injected
 * faults end with their ScopedFault.
 */
#include <platform/kvdith/fault_injection.h>
#include <platform/kvdith/histogram_lock.h>

#include <gtest/gtest.h>

namespace {

TEST(HistogramLockTest, LocksForTheScopeAndAnswersNullForNoHistogram) {
    const KDHISTOGRAM histogram = KDAllocDiscardableHistogram();
    {
        const kvdith::HistogramLock lock(histogram);
        ASSERT_NE(lock.Data(), nullptr);
        // The first word is the data's size field, which allocation sets to the structure's size.
        EXPECT_EQ(lock.FirstWord(), static_cast<int32_t>(sizeof(KDHISTOGRAMDATA)));
    }
    KDFreeHistogram(histogram);
    const kvdith::HistogramLock none(nullptr);
    EXPECT_EQ(none.Data(), nullptr);
}

TEST(HistogramLockTest, InjectedFaultsFailTheirCallOnlyWhileInScope) {
    {
        const kvdith::ScopedFault fault(kvdith::Fault::HistogramAllocation);
        EXPECT_EQ(KDAllocDiscardableHistogram(), nullptr);
    }
    const KDHISTOGRAM histogram = KDAllocDiscardableHistogram();
    ASSERT_NE(histogram, nullptr);
    {
        // The fault must be declared before the lock, because the constructor makes the locking
        // call. The next block locks the same histogram successfully once the fault is gone.
        const kvdith::ScopedFault fault(kvdith::Fault::HistogramLock);
        const kvdith::HistogramLock lock(histogram);
        EXPECT_EQ(lock.Data(), nullptr);
    }
    {
        const kvdith::HistogramLock lock(histogram);
        EXPECT_NE(lock.Data(), nullptr);
    }
    KDFreeHistogram(histogram);
}

} // namespace
