#include <lacewyn/view/scroll_bars.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

struct BarsCase {
    QSize client, total;
    QPoint position;
    bool centre;
    bool horizontal, vertical;
    QPoint expected;
};

class ScrollBars : public ::testing::TestWithParam<BarsCase> {};

TEST_P(ScrollBars, LayOut) {
    const BarsCase c = GetParam();
    const ScrollBarsLayout layout = LayOutScrollBars(c.client, c.total, QSize(15, 15), c.position, c.centre);
    EXPECT_EQ(layout.horizontal, c.horizontal);
    EXPECT_EQ(layout.vertical, c.vertical);
    EXPECT_EQ(layout.position, c.expected);
    // Centred, the own position is minus the drawing offset.
    if (c.centre && !c.horizontal) {
        EXPECT_EQ(-layout.position.x(), (layout.client.width() - c.total.width() + 1) / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBars,
    ::testing::Values(
        // Smaller than the window: no bars, centred or at 0.
        BarsCase{{100, 100}, {90, 98}, {0, 0}, true, false, false, {-5, -1}},
        BarsCase{{100, 100}, {98, 99}, {0, 0}, true, false, false, {-1, -1}},
        BarsCase{{100, 100}, {90, 90}, {0, 0}, false, false, false, {0, 0}},
        // Wider only: a horizontal bar; the height shrinks by the bar.
        BarsCase{{100, 100}, {300, 80}, {50, 0}, true, true, false, {50, -(100 - 15 - 80 + 1) / 2}},
        // Wider, and taller than what the bar leaves: both bars.
        BarsCase{{100, 100}, {300, 90}, {0, 0}, true, true, true, {0, 0}},
        // Positions beyond the range are limited to it.
        BarsCase{{100, 100}, {300, 300}, {1000, 1000}, true, true, true, {215, 215}},
        // Large canvases keep 32-bit positions.
        BarsCase{{100, 100}, {80000, 100}, {40000, 0}, true, true, true, {40000, 0}}));

} // namespace
} // namespace lacewyn
