// The grid's coarsening for the scale a context shows its picture at, and the order of the
// guide lists.
#include "grid_guides.h"
#include "kvblit_test_support.h"

#include <gtest/gtest.h>

namespace kvblit_test {
namespace {

// Steps are in picture pixels. The scale is picture size over window size, so 1000 shown in 250 is
// scale 4.
struct GridCase {
    const char *name;
    int pictureWidth, pictureHeight;
    int windowWidth, windowHeight; // the picture's size in the window sets the scale
    float stepX, stepY;
    float expectedStepX, expectedStepY;
    int expectedSubdivision;
};

// At scale 4 a step of 100 covers 25 window pixels; 10 subdivisions would be 2.5 pixels apart,
// while 5 are 5 apart. In the last case the scale is 100 and doubling 100 to 400 passes the width
// of 300, so the step becomes 300 by 200.
const GridCase kGridCases[] = {
    {"scale 1: lines 10 window pixels apart", 1000, 1000, 1000, 1000, 100, 100, 100, 100, 10},
    {"scale 4: 2.5 pixels would be too close, so 5 lines a step", 1000, 1000, 250, 250, 100, 100, 100, 100,
     5},
    {"too fine even once doubled past the picture: the picture's size", 300, 200, 3, 2, 100, 100, 300, 200,
     1},
};

TEST(GridAndGuides, GridCoarsensForTheScale) {
    App();
    for (const GridCase &c : kGridCases) {
        SCOPED_TRACE(c.name);
        WaPtr wa = MakeGrey(c.pictureWidth, c.pictureHeight,
                            std::vector<uint8_t>(size_t(c.pictureWidth) * size_t(c.pictureHeight), 128));
        ContextPtr context = MakeContext(wa.get());
        // The picture rectangle has its top at the picture height and its bottom at 0 because
        // work-area rows count upward.
        context->SetXF(RECT{0, 0, c.windowWidth, c.windowHeight}, RECT{0, c.pictureHeight, c.pictureWidth, 0},
                       0);
        context->setGridParams(0, 1, c.stepX, c.stepY, 10);
        float stepX = 0, stepY = 0;
        context->GetGridStep(&stepX, &stepY);
        EXPECT_EQ(stepX, c.expectedStepX);
        EXPECT_EQ(stepY, c.expectedStepY);
        int subdivision = 0;
        // The subdivision is asked for with the coarsened step just returned, not with the step
        // that was set.
        context->GetGridSubDivision(stepX, stepY, &subdivision);
        EXPECT_EQ(subdivision, c.expectedSubdivision);
    }
}

struct GuideCase {
    const char *name;
    std::vector<int> added;
    std::vector<int> removed;
    std::vector<int> kept;
};

const GuideCase kGuideCases[] = {
    {"added out of order, kept in order", {300, 100, 200}, {}, {100, 200, 300}},
    {"a position never added is not removed", {100, 200}, {150}, {100, 200}},
};

// Runs every case for both directions with a fresh Guides each time, so a position stored in the
// wrong list shows up as a non-empty opposite list.
TEST(GridAndGuides, GuideListsStayOrdered) {
    for (const GuideCase &c : kGuideCases)
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(c.name);
            kvblit::Guides guides;
            for (int position : c.added)
                EXPECT_EQ(guides.Add(position, horizontal), 1);
            for (int position : c.removed)
                guides.Remove(position, horizontal);
            EXPECT_EQ(horizontal ? guides.horizontal : guides.vertical, c.kept);
            EXPECT_TRUE((horizontal ? guides.vertical : guides.horizontal).empty());
        }
}

} // namespace
} // namespace kvblit_test
