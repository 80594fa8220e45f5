#include "selection/smart_edges.h"

#include <gtest/gtest.h>

namespace kvapi::selection {
namespace {

EdgeWindow StepWindow(int radius, int stepColumn) {
    EdgeWindow window;
    window.side = 2 * radius + 1;
    window.values.assign(size_t(window.side * window.side), 0);
    for (int row = 0; row < window.side; ++row)
        for (int column = stepColumn; column < window.side; ++column)
            window.At(row, column) = 255;
    return window;
}

TEST(SmartSelectEdges, AStepEdgeIsFoundAtItsColumn) {
    for (double smoothing : {0.06, 1.0, 6.0}) {
        EdgeWindow window = StepWindow(10, 14);
        SmoothWindow(window, smoothing);
        DetectEdges(window, 800.0, 1000.0);
        const auto hit = NearestEdge(window, 10);
        ASSERT_TRUE(hit) << smoothing;
        EXPECT_GE(hit->column, 13);
        EXPECT_LE(hit->column, 14);
        // Only columns at the step are marked.
        for (int row = 0; row < window.side; ++row)
            for (int column = 0; column < window.side; ++column)
                if (window.At(row, column) >= 128) {
                    EXPECT_TRUE(column == 13 || column == 14) << row << "," << column;
                }
    }
}

TEST(SmartSelectEdges, AFlatWindowHasNoEdge) {
    EdgeWindow window = StepWindow(6, 13); // 13 columns: nothing bright
    for (int &v : window.values)
        v = 77;
    SmoothWindow(window, 2.0);
    for (int v : window.values)
        EXPECT_EQ(v, 77);
    DetectEdges(window, 800.0, 1000.0);
    EXPECT_FALSE(NearestEdge(window, 6));
}

TEST(SmartSelectEdges, RingsAreScannedClockwiseFromTheTopLeft) {
    EdgeWindow window;
    window.side = 7;
    window.values.assign(49, 0);
    // Both on ring 2; the top side comes before the left side.
    window.At(1, 3) = 200;
    window.At(3, 1) = 200;
    auto hit = NearestEdge(window, 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 1);
    EXPECT_EQ(hit->column, 3);
    // Ring 3 is outside a count of 3; ring 1 wins over ring 2.
    window.At(2, 4) = 128;
    hit = NearestEdge(window, 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 2);
    EXPECT_EQ(hit->column, 4);
    // The centre itself is never tested; count 1 scans no ring.
    window.values.assign(49, 0);
    window.At(3, 3) = 255;
    window.At(0, 0) = 255;
    EXPECT_FALSE(NearestEdge(window, 3));
    window.At(2, 2) = 255;
    EXPECT_FALSE(NearestEdge(window, 1));
}

} // namespace
} // namespace kvapi::selection
