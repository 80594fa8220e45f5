#include "row_expand.h"

#include <gtest/gtest.h>
#include <vector>

TEST(KvblitRowExpand, EveryLengthWidensExactlyItsPixels) {
    // Lengths around the 16-pixel blocks and the bytes the wide loads read past a block.
    for (int count : {0, 1, 2, 15, 16, 17, 18, 19, 33, 34, 35, 100}) {
        std::vector<uint8_t> bgr(size_t(count) * 3);
        for (size_t i = 0; i < bgr.size(); ++i)
            bgr[i] = uint8_t(i * 7 + 1);
        std::vector<QRgb> out(size_t(count) + 1, 0x12345678u);
        kvblit::ExpandToRGB32(bgr.data(), out.data(), count);
        for (int x = 0; x < count; ++x) {
            const uint8_t *p = &bgr[size_t(x) * 3];
            EXPECT_EQ(out[size_t(x)], qRgb(p[2], p[1], p[0])) << count << " " << x;
        }
        EXPECT_EQ(out[size_t(count)], 0x12345678u) << count;
    }
}
