/*
 * Checks the ruler arithmetic as plain numbers, without widgets. The layout tests build an axis,
 * run LayoutRuler and compare label texts and tick lengths at pixel positions; the rest cover the
 * step rounding and the checks in RulerMetrics. Expected positions are truncated to a pixel for
 * centimetres, inches and points, but rounded to the nearest one for stitches.
 */
#include <lacewyn/rulers/ruler_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace lacewyn {
namespace {

// The span ends at the smaller of 2000 / scale and 600, so the strip limits it at scale 1 (600)
// and the canvas at scale 4 (500).
RulerAxis Axis(int units, double ppi, double scale, int origin = 0) {
    RulerAxis axis;
    axis.units = units;
    axis.ppi = ppi;
    axis.scale = scale;
    axis.origin = origin;
    axis.canvas = 2000;
    axis.visible = 600;
    return axis;
}

// Keyed by pixel, so of two ticks on one pixel the later one wins. Tests read it with at(), which
// throws, and so fails the test, where no tick was laid.
std::map<int, int> TickLengths(const RulerLayout &layout) {
    std::map<int, int> lengths;
    for (const RulerTick &tick : layout.ticks)
        lengths[tick.pos] = tick.length;
    return lengths;
}

std::vector<QString> LabelTexts(const RulerLayout &layout, size_t count) {
    std::vector<QString> texts;
    // Stops at the labels there are, so a layout with too few shows up as a failed comparison and
    // not as a read past the end.
    for (size_t i = 0; i < std::min(count, layout.labels.size()); ++i)
        texts.push_back(layout.labels[i].text);
    return texts;
}

TEST(RulerModel, CentimetresAt96PpiTickEveryTwoMillimetres) {
    const RulerLayout layout = LayoutRuler(Axis(kRulerCentimetres, 96, 1));
    // Asserts, since the lines below index the first three labels.
    ASSERT_GE(layout.labels.size(), 3u);
    EXPECT_EQ(layout.labels[0], (RulerLabel{0, "0"}));
    EXPECT_EQ(layout.labels[1], (RulerLabel{37, "1"}));
    EXPECT_EQ(layout.labels[2], (RulerLabel{75, "2"}));
    const std::map<int, int> lengths = TickLengths(layout);
    // P = 37.8: four ticks at P / 5 between labels, all 4 pixels long.
    for (int pos : {7, 15, 22, 30, 45})
        EXPECT_EQ(lengths.at(pos), 4) << pos;
    EXPECT_EQ(lengths.at(37), kLabelTickLength);
}

// 127 / 2.54 gives 50 pixels per centimetre, so a tenth is 5, exactly the least spacing allowed.
TEST(RulerModel, WideCentimetresGetMillimetresAndLabelledHalves) {
    // P = 50: millimetres, the fifth one 8 pixels long, no half label yet.
    RulerLayout layout = LayoutRuler(Axis(kRulerCentimetres, 127, 1));
    std::map<int, int> lengths = TickLengths(layout);
    EXPECT_EQ(lengths.at(5), 3);
    EXPECT_EQ(lengths.at(25), 8);
    EXPECT_EQ(lengths.at(45), 3);
    EXPECT_EQ(LabelTexts(layout, 2), (std::vector<QString>{"0", "1"}));

    // P = 150 (above 140): the half centimetre is labelled too.
    layout = LayoutRuler(Axis(kRulerCentimetres, 381, 1));
    EXPECT_EQ(LabelTexts(layout, 4), (std::vector<QString>{"0", "0.5", "1", "1.5"}));
    EXPECT_EQ(layout.labels[1].pos, 75);
    // A half label adds no label tick of its own, so the millimetre tick under it keeps its length
    // of 8.
    EXPECT_EQ(TickLengths(layout).at(75), 8);
}

TEST(RulerModel, InchesAt160PixelsHaveThirtyTwoParts) {
    const RulerLayout layout = LayoutRuler(Axis(kRulerInches, 160, 1));
    const std::map<int, int> lengths = TickLengths(layout);
    // 160 / 32 = 5 pixels per part, so the tick number is pos / 5. The length follows the largest
    // power of two dividing it: 80 is tick 16 and gets 8, 120 is tick 24 and gets 6, and 155 is
    // tick 31 and gets 3.
    const struct {
        int pos, length;
    } expected[] = {{5, 3},  {10, 4}, {15, 3},  {20, 5},  {40, 6},
                    {60, 5}, {80, 8}, {120, 6}, {155, 3}, {160, 20}};
    for (const auto &tick : expected)
        EXPECT_EQ(lengths.at(tick.pos), tick.length) << tick.pos;
    EXPECT_EQ(LabelTexts(layout, 2), (std::vector<QString>{"0", "1"}));
}

TEST(RulerModel, FarOutLabelStepGrows) {
    // Scale 4: P = 9.45, so labels every int(30 / P + 0.5) = 3 cm with whole centimetres between.
    const RulerLayout layout = LayoutRuler(Axis(kRulerCentimetres, 96, 4));
    EXPECT_EQ(LabelTexts(layout, 3), (std::vector<QString>{"0", "3", "6"}));
    const std::map<int, int> lengths = TickLengths(layout);
    // Half a centimetre is 4.7 pixels, below the least spacing, so only the two whole centimetres
    // between labels get ticks, at 9.45 and 18.9. The next label falls at 28.35.
    EXPECT_EQ(lengths.at(9), 4);
    EXPECT_EQ(lengths.at(18), 4);
    EXPECT_EQ(lengths.at(28), kLabelTickLength);
}

TEST(RulerModel, PicturePixelsAtScaleOneAndHalf) {
    RulerLayout layout = LayoutRuler(Axis(kRulerStitches, 96, 1));
    EXPECT_EQ(LabelTexts(layout, 3), (std::vector<QString>{"0", "50", "100"}));
    EXPECT_EQ(layout.labels[1].pos, 50);
    std::map<int, int> lengths = TickLengths(layout);
    // The label step is 50 * scale = 50, already a nice step. Nine ticks fit 5 pixels apart, and
    // the fifth, at 25, is the longer middle one.
    for (int pos = 5; pos < 50; pos += 5)
        EXPECT_EQ(lengths.at(pos), pos == 25 ? 6 : 4) << pos;

    // Scale 0.5: labels every 20 picture pixels (40 on screen), 3 ticks between them.
    layout = LayoutRuler(Axis(kRulerStitches, 96, 0.5));
    EXPECT_EQ(LabelTexts(layout, 3), (std::vector<QString>{"0", "20", "40"}));
    EXPECT_EQ(layout.labels[1].pos, 40);
    lengths = TickLengths(layout);
    // 50 * 0.5 = 25 rounds to a step of 20. Ticks every 2 picture pixels would be 4 screen pixels
    // apart, too close, so the step is cut into four parts of 10.
    EXPECT_EQ(lengths.at(10), 4);
    EXPECT_EQ(lengths.at(20), 6);
    EXPECT_EQ(lengths.at(30), 4);
    EXPECT_EQ(lengths.count(5), 0u);
}

TEST(RulerModel, StitchesCountCellsOfTheChart) {
    RulerAxis axis = Axis(kRulerStitches, 96, 1);
    axis.chart = true;
    axis.cell = 16;
    const RulerLayout layout = LayoutRuler(axis);
    // 50 pixels hold 3 whole cells, which round to a step of 2 cells or 32 pixels. Labels count
    // cells, not pixels: 32 * k / 16.
    EXPECT_EQ(LabelTexts(layout, 3), (std::vector<QString>{"0", "2", "4"}));
    EXPECT_EQ(layout.labels[1].pos, 32);

    // A cell below 1 counts as 1: the chart then counts like picture pixels.
    axis.cell = 0;
    EXPECT_EQ(LabelTexts(LayoutRuler(axis), 2), (std::vector<QString>{"0", "50"}));
}

TEST(RulerModel, NegativeOriginPutsZeroWhereTheCanvasStarts) {
    RulerAxis axis = Axis(kRulerCentimetres, 96, 1, -100);
    axis.canvas = 300;
    const RulerLayout layout = LayoutRuler(axis);
    // A negative scroll position moves the span itself: it starts at 0 + 100 and runs for the
    // canvas's 300 pixels, as the strip has 600.
    EXPECT_EQ(layout.first, 100);
    EXPECT_EQ(layout.last, 400);
    EXPECT_EQ(layout.labels.front(), (RulerLabel{100, "0"}));
    for (const RulerTick &tick : layout.ticks) {
        EXPECT_GE(tick.pos, 100);
        EXPECT_LE(tick.pos, 400);
    }
}

TEST(RulerModel, ScrolledRulerStartsWithTicksBeforeItsFirstLabel) {
    const RulerLayout layout = LayoutRuler(Axis(kRulerCentimetres, 96, 1, 50));
    // Label 1 at 37.8 is scrolled off, so label 2 comes first, at 75.6 - 50 = 25.6.
    EXPECT_EQ(layout.labels.front(), (RulerLabel{25, "2"}));
    const std::map<int, int> lengths = TickLengths(layout);
    // The seventh fifth of a centimetre is the first past the scroll position: 52.9 - 50 = 2.9.
    // The next two follow 7.56 pixels apart, and the run stops at the pixel of the first label.
    for (int pos : {2, 10, 18})
        EXPECT_EQ(lengths.at(pos), 4) << pos;
    EXPECT_EQ(layout.ticks.front().pos, 2);
}

TEST(RulerModel, PointsLabelEveryThirtySixAt96Ppi) {
    const RulerLayout layout = LayoutRuler(Axis(kRulerPoints, 96, 1));
    EXPECT_EQ(LabelTexts(layout, 3), (std::vector<QString>{"0", "36", "72"}));
    // 12 points would be only 16 pixels, under the 30 a label needs; 36 points are 96 * 36 / 72 =
    // 48.
    EXPECT_EQ(layout.labels[1].pos, 48);
}

TEST(RulerModel, NothingOutsideTheCanvasSpan) {
    RulerAxis axis = Axis(kRulerInches, 96, 1);
    axis.canvas = 100;
    const RulerLayout layout = LayoutRuler(axis);
    EXPECT_EQ(layout.last, 100);
    for (const RulerTick &tick : layout.ticks)
        EXPECT_LE(tick.pos, 100);
    // Inch 1 lies at 96; inch 2, at 192, is beyond the span's end.
    EXPECT_EQ(layout.labels.size(), 2u); // 0 and 1 inch
}

TEST(RulerModel, ExtremeScalesStayInsideTheSpan) {
    for (int units : {kRulerCentimetres, kRulerInches, kRulerStitches, kRulerPoints})
        for (double scale : {1e-9, 1e-3, 1e3, 1e9, 1e300}) {
            // With this origin and canvas, positions at the small scales can lie far beyond the
            // range of an int, so they have to be compared as doubles before they are truncated.
            RulerAxis axis = Axis(units, 96, scale, 1000000);
            axis.canvas = 2000000000;
            const RulerLayout layout = LayoutRuler(axis);
            for (const RulerTick &tick : layout.ticks) {
                EXPECT_GE(tick.pos, layout.first);
                EXPECT_LE(tick.pos, layout.last);
            }
            // The span checks alone would pass if the spacing shrank towards zero and piled ticks
            // onto the same few pixels; this bound catches that.
            EXPECT_LE(layout.ticks.size(), 10000u) << units << " " << scale;
        }
}

TEST(RulerModel, RoundToNiceStepByLeadingDigit) {
    // The edges of each digit range are here: 3 still goes down to 2, 7 down to 5, and 8 up to 10.
    // 0 gives 1, so a step is never zero.
    const std::pair<int, int> cases[] = {{0, 1},  {1, 1},   {2, 2},   {3, 2},   {4, 5},    {7, 5},    {8, 10},
                                         {9, 10}, {10, 10}, {25, 20}, {50, 50}, {99, 100}, {150, 100}};
    for (const auto &[a, nice] : cases)
        EXPECT_EQ(RoundToNiceStep(a), nice) << a;
}

TEST(RulerMetrics, RefusesWhatWouldDivideByZero) {
    RulerMetrics metrics;
    // Sets values that differ from the defaults and from the refused calls, so that a partial
    // write would show.
    ASSERT_TRUE(metrics.Set(100, 80, 0x00600060, kRulerInches, 2.0, 5, 6));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int w, h;
        uint32_t res;
        double scale;
    } refused[] = {{0, 80, 0x00600060, 1},    {100, 0, 0x00600060, 1},    {100, 80, 0, 1},
                   {100, 80, 0x00600000, 1},  {100, 80, 0x00000060, 1},   {100, 80, 0x00600060, 0},
                   {100, 80, 0x00600060, -1}, {100, 80, 0x00600060, nan}, {100, 80, 0x00600060, inf}};
    for (const auto &c : refused) {
        EXPECT_FALSE(metrics.Set(c.w, c.h, c.res, kRulerCentimetres, c.scale, 0, 0));
        EXPECT_EQ(metrics.width, 100);
        EXPECT_EQ(metrics.resolution, 0x00600060u);
        EXPECT_EQ(metrics.scale, 2.0);
        EXPECT_EQ(metrics.units, kRulerInches);
    }
    metrics.SetScale(0);
    metrics.SetScale(nan);
    EXPECT_EQ(metrics.scale, 2.0);
    metrics.SetScale(0.25);
    EXPECT_EQ(metrics.scale, 0.25);
}

} // namespace
} // namespace lacewyn
