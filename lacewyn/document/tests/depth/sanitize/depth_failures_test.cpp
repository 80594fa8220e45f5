// Failures of the dithering library during a conversion give null and hold on to nothing.
#include "../depth_test_pictures.h"

#include <lacewyn/document/depth/depth_conversion.h>

#include <platform/kvdith/fault_injection.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

TEST(DepthFailures, InjectedKvdithFailuresGiveNullAndKeepTheSourceUnshared) {
    // The largest channel values are 7 * 30 = 210 and 3 * 60 = 180, so nothing wraps in a byte.
    const depthtest::Ptr<depthtest::WA> source = depthtest::ColourPicture(8, 4, [](int x, int y) {
        return depthtest::Bgr{uint8_t(x * 30), uint8_t(y * 60), 90};
    });
    // Allocated before any fault is injected, so the allocation fault cannot affect it.
    const KDHISTOGRAM caller = KDAllocDiscardableHistogram();
    for (const kvdith::Fault fault :
         {kvdith::Fault::HistogramAllocation, kvdith::Fault::HistogramLock, kvdith::Fault::DitheringStart}) {
        // The fault lasts for one round of the loop, which is why the conversion after the loop
        // can succeed.
        const kvdith::ScopedFault injected(fault);
        for (const int bits : {1, 4, 8}) {
            EXPECT_EQ(ConvertWADepth(source.get(), bits, true, true, nullptr, nullptr), nullptr)
                << static_cast<int>(fault) << " " << bits;
            // An unshared source means the failed conversion gave back any reference it had taken.
            EXPECT_FALSE(source->IsShared());
        }
        if (fault != kvdith::Fault::HistogramAllocation) { // the caller's histogram needs no allocation
            EXPECT_EQ(ConvertWADepth(source.get(), 8, false, false, caller, nullptr), nullptr);
        }
    }
    // The caller's histogram is left unlocked and usable.
    KvWA2000::WA *result = ConvertWADepth(source.get(), 8, false, false, caller, nullptr);
    ASSERT_NE(result, nullptr);
    result->Release();
    // The test allocated this histogram and frees it; the conversions merely borrow it.
    KDFreeHistogram(caller);
}

TEST(DepthFailures, ConversionPaletteHandsBackNoHistogramOnFailure) {
    const depthtest::Ptr<depthtest::WA> source = depthtest::ColourPicture(3, 3, [](int x, int) {
        return depthtest::Bgr{uint8_t(x * 80), 0, 0};
    });
    std::array<PALETTEENTRY, 256> palette{};
    // Declared outside the loop and starting out null, so a handle left behind by either failure
    // would be seen by the check.
    HistogramHandle histogram;
    for (const kvdith::Fault fault : {kvdith::Fault::HistogramAllocation, kvdith::Fault::HistogramLock}) {
        const kvdith::ScopedFault injected(fault);
        EXPECT_EQ(ConversionPalette(source.get(), 4, true, palette, histogram), 0);
        EXPECT_EQ(histogram, nullptr);
    }
}

} // namespace
} // namespace lacewyn
