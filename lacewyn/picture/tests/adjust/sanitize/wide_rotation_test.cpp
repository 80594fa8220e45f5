#include <gtest/gtest.h>

#include <cmath>

#include "../../picture_fixtures.h"
#include "lacewyn/picture/transform.h"

namespace lacewyn {

namespace {

// Far from the origin x·cos alone passes 2^31 in 16.16 fixed point; every pixel well inside the
// turned strip must still show the strip and every pixel well outside must stay black.
TEST(WideRotation, FortyThousandPixelStripTurnsByOneDegree) {
    constexpr int kW = 40000;
    constexpr int kH = 2;
    OwnedWorkArea picture = MakeWorkArea(WA_GRAY, kW, kH);
    FillWorkArea(*picture, [](int, int, int) { return 77u; });
    Transform transform;
    transform.SetSource(picture.get(), 0, 0, 0, 0, kW, kH, false, false);
    transform.SetSmoothEdges(false);
    ASSERT_EQ(transform.Rotate(1, false), 1);
    const KvWA2000::WA &result = *transform.Result();
    const double angle = 3.141592653589793 / 180;
    // The box's top left, as the corners round it.
    const int minX = static_cast<int>(std::lround(-kH * std::sin(angle)));
    const int minY = 0;
    EXPECT_EQ(result.GetW(), static_cast<int>(std::lround(kW * std::cos(angle))) - minX);
    int inside = 0;
    for (int i = 0; i < result.GetH(); ++i)
        for (int j = 0; j < result.GetW(); j += 7) {
            const double x = minX + j;
            const double y = minY + i;
            const double sx = x * std::cos(angle) + y * std::sin(angle);
            const double sy = y * std::cos(angle) - x * std::sin(angle);
            const uint32_t value = SampleAt(result, j, i);
            if (sx > 1 && sx < kW - 2 && sy > 0.2 && sy < kH - 1.2) {
                ASSERT_EQ(value, 77u) << j << "," << i;
                ++inside;
            } else if (sx < -1.5 || sx > kW + 0.5 || sy < -1.5 || sy > kH + 0.5) {
                ASSERT_EQ(value, 0u) << j << "," << i;
            }
        }
    EXPECT_GT(inside, 1000);
}

} // namespace

} // namespace lacewyn
