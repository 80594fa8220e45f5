/*
 * Checks the rank filters of 8-bit grey pictures against a slow model that sorts each pixel's
 * window. A test builds a Grid of plain integers, GreyOf turns it into a picture, the filter
 * overwrites that picture, and GridOf reads it back for comparison. WindowValues and Model work
 * out the expected value from the untouched Grid, so the source must be kept apart from the
 * filtered picture. The last tests cover the progress callback and the arguments that make the
 * filter answer 0.
 */
#include <lacewyn/picture/rank_filters.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;
using lacewyn::RankKernel;

using Grid = std::vector<std::vector<int>>;

// The width comes from the first row, so the grid needs at least one row and no row longer than
// the first. Values are cut to a byte and must lie in 0 to 255 to come back unchanged.
Ptr<WA> GreyOf(const Grid &grid) {
    Ptr<WA> wa = new WA(8, static_cast<int>(grid[0].size()), static_cast<int>(grid.size()), nullptr, false);
    auto access = wa->GetAccess();
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size(); ++x)
            access->GetWriteRow(static_cast<int>(y))[x] = static_cast<uint8_t>(grid[y][x]);
    return wa;
}

Grid GridOf(WA &wa) {
    Grid grid(wa.GetH(), std::vector<int>(wa.GetW()));
    auto access = wa.GetReadAccess();
    for (int y = 0; y < wa.GetH(); ++y)
        for (int x = 0; x < wa.GetW(); ++x)
            grid[y][x] = access->GetReadRow(y)[x];
    return grid;
}

// The window's values, reading 0 outside, sorted.
std::vector<int> WindowValues(const Grid &g, int cx, int cy, int r) {
    std::vector<int> values;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            // Pixels outside the picture still take part as zeros, so the list holds (2r+1)
            // squared values everywhere. At a corner with r 1, five of the nine are outside zeros,
            // which makes both the minimum and the median 0 there.
            const bool inside = y >= 0 && y < int(g.size()) && x >= 0 && x < int(g[0].size());
            values.push_back(inside ? g[y][x] : 0);
        }
    std::sort(values.begin(), values.end());
    return values;
}

int Model(RankKernel kernel, const std::vector<int> &v) {
    switch (kernel) {
    case RankKernel::Median:
        // The count is odd, so this index is the exact middle: 4 of 9 values for r 1, 12 of 25 for
        // r 2.
        return v[v.size() / 2];
    case RankKernel::Maximum:
        return v.back();
    case RankKernel::Minimum:
        return v.front();
    case RankKernel::Dilate:
        // Dilate gives white as soon as one value in the window is not 0, whatever its size; a
        // window holding a single 3 gives 255.
        return v.back() ? 255 : 0;
    default:
        // Erode is the default branch: white needs a window without any 0, so pixels closer than r
        // to an edge come out black because of the zeros read outside.
        return v.front() ? 255 : 0;
    }
}

const lacewyn::ResampleProgress kGoOn = [](int, int) { return 1; };

TEST(RankFilters, MedianRemovesALonePixelAndMaximumGrowsIt) {
    Grid dot(5, std::vector<int>(5, 0));
    dot[2][2] = 255;
    Ptr<WA> median = GreyOf(dot), maximum = GreyOf(dot);
    ASSERT_EQ(lacewyn::RankFilterWA(median.get(), 1, RankKernel::Median, kGoOn, nullptr, nullptr), 1);
    // A window that contains the dot holds eight zeros and one 255, so the middle value is 0 and
    // nothing remains.
    EXPECT_EQ(GridOf(*median), Grid(5, std::vector<int>(5, 0)));
    ASSERT_EQ(lacewyn::RankFilterWA(maximum.get(), 1, RankKernel::Maximum, kGoOn, nullptr, nullptr), 1);
    const Grid grown = GridOf(*maximum);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(grown[y][x], (std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1) ? 255 : 0) << x << "," << y;
}

TEST(RankFilters, EveryKernelMatchesTheSortedWindow) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    Grid noise(9, std::vector<int>(13));
    // At least a third of the draws are forced to 0 on average, so windows with and without zeros
    // both occur and the kernels that turn on zero are exercised.
    for (auto &row : noise)
        for (int &v : row)
            v = random() % 3 == 0 ? 0 : static_cast<int>(random() % 256);
    // Radius 4 makes a 9 by 9 window, as high as the grid, so it lies wholly inside at row 4 alone
    // and the other rows test the reading of zeros beyond the edge.
    for (RankKernel kernel : {RankKernel::Median, RankKernel::Maximum, RankKernel::Minimum,
                              RankKernel::Dilate, RankKernel::Erode})
        for (int r : {1, 2, 4}) {
            // The filter writes into its picture, so each kernel and radius starts from a fresh
            // copy of the noise.
            Ptr<WA> picture = GreyOf(noise);
            ASSERT_EQ(lacewyn::RankFilterWA(picture.get(), r, kernel, kGoOn, nullptr, nullptr), 1);
            const Grid got = GridOf(*picture);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(got[y][x], Model(kernel, WindowValues(noise, x, y, r)))
                        << int(kernel) << " r" << r << " at " << x << "," << y;
        }
}

TEST(RankFilters, TwoKernelsInnerEverywhereOuterAwayFromTheEdges) {
    std::mt19937 random(11);
    Grid noise(8, std::vector<int>(10));
    for (auto &row : noise)
        for (int &v : row)
            v = static_cast<int>(random() % 256);
    Ptr<WA> picture = GreyOf(noise);
    ASSERT_EQ(lacewyn::RankFilter2WA(picture.get(), 1, RankKernel::Minimum, 2, RankKernel::Maximum, kGoOn,
                                     nullptr, nullptr),
              1);
    const Grid got = GridOf(*picture);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // With inner radius 1 the second kernel covers rows 1 to 6 and columns 1 to 8; the
            // one-pixel frame keeps the first kernel's result. Both expectations are computed from
            // the noise, so the second kernel must read the original pixels and not the first
            // one's output.
            const bool inner = y >= 1 && y < 7 && x >= 1 && x < 9;
            EXPECT_EQ(got[y][x], inner ? Model(RankKernel::Maximum, WindowValues(noise, x, y, 2))
                                       : Model(RankKernel::Minimum, WindowValues(noise, x, y, 1)))
                << x << "," << y;
        }
    // An inner radius of 3 with an outer radius of 2 is refused. Equal radii are accepted, as the
    // case {2, 2} in the next test shows.
    EXPECT_EQ(lacewyn::RankFilter2WA(picture.get(), 3, RankKernel::Minimum, 2, RankKernel::Maximum, kGoOn,
                                     nullptr, nullptr),
              0);
}

// The second kernel's first output column is image column innerRadius, centred on that column:
// a lone pixel there grows into a square about itself, not one shifted right by the radius.
TEST(RankFilters, TheSecondKernelStartsAtColumnInnerRadiusCentredOnIt) {
    struct Case {
        int inner, radius;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{1, 3}, Case{2, 2}}) {
        // Case {1, 2} gives a picture 14 wide and 9 high, wide enough for the grown square to end
        // well before the right edge.
        const int width = 2 * c.inner + 2 * c.radius + 8, height = 2 * c.radius + 5;
        Grid dot(height, std::vector<int>(width, 0));
        const int dotY = height / 2;
        dot[dotY][c.inner] = 255;
        Ptr<WA> picture = GreyOf(dot);
        ASSERT_EQ(lacewyn::RankFilter2WA(picture.get(), c.inner, RankKernel::Minimum, c.radius,
                                         RankKernel::Dilate, kGoOn, nullptr, nullptr),
                  1);
        const Grid got = GridOf(*picture);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool outer =
                    y >= c.inner && y < height - c.inner && x >= c.inner && x < width - c.inner;
                // For case {1, 2} the square spans columns -1 to 3, and the area of the second
                // kernel cuts it to columns 1 to 3. A square shifted by the radius would reach
                // column 5 and fail here.
                const bool grown = std::abs(x - c.inner) <= c.radius && std::abs(y - dotY) <= c.radius;
                // In the frame the first kernel's minimum is 0, since a window wider than one
                // pixel around a lone dot also holds black pixels.
                const int inner = c.inner == 0 && x == c.inner && y == dotY ? 255 : 0;
                ASSERT_EQ(got[y][x], outer ? (grown ? 255 : 0) : inner)
                    << "inner " << c.inner << " radius " << c.radius << " at " << x << "," << y;
            }
    }
}

TEST(RankFilters, ProgressEveryFourthRowAndItsStop) {
    Ptr<WA> picture = GreyOf(Grid(10, std::vector<int>(3, 9)));
    int asked = 0, counter = 0;
    ASSERT_EQ(
        lacewyn::RankFilterWA(
            picture.get(), 1, RankKernel::Median, [&](int, int) { return ++asked, 1; }, nullptr, &counter),
        1);
    EXPECT_EQ(counter, 10);
    // Ten rows asked about at every fourth one make three calls, ten quarters rounded up, while
    // the counter advances once per row.
    EXPECT_EQ(asked, 3);
    // A callback answering 0 stops the filter, which then reports 0 instead of 1.
    EXPECT_EQ(lacewyn::RankFilterWA(
                  picture.get(), 1, RankKernel::Median, [](int, int) { return 0; }, nullptr, nullptr),
              0);
}

TEST(RankFilters, RefusesOtherTypesZeroRadiusAndNoCallback) {
    Ptr<WA> colour = new WA(16, 3, 3, nullptr, false);
    Ptr<WA> grey = GreyOf(Grid(3, std::vector<int>(3, 1)));
    EXPECT_EQ(lacewyn::RankFilterWA(colour.get(), 1, RankKernel::Median, kGoOn, nullptr, nullptr), 0);
    EXPECT_EQ(lacewyn::RankFilterWA(grey.get(), 0, RankKernel::Median, kGoOn, nullptr, nullptr), 0);
    // An empty callback is an error, not a silent go-on, so callers without progress must pass
    // something like kGoOn.
    EXPECT_EQ(lacewyn::RankFilterWA(grey.get(), 1, RankKernel::Median, {}, nullptr, nullptr), 0);
}

} // namespace
