/*
 * Checks the counting that decides a colour key's rows and pages, and the gathering of stitch
 * kinds. Each test sets cells or back stitches on a small chart, or leaves it empty, runs the
 * count, then reads its return value or the results left in the document's print state. Flosses
 * are indexed from 0 but key entries hold the index + 1, so floss 4 appears as 5.
 */
#include "support/print_fixtures.h"

#include <lacewyn/render/print/document_pages.h>

#include <gtest/gtest.h>

namespace lacewyn::print {
namespace {

using namespace testing_support;

class CountColorsTest : public ::testing::Test {
protected:
    CountColorsTest() { EnsureGuiApplication(); }
    PrintTestApp app;
};

TEST_F(CountColorsTest, KeyPagesForColoursAndBackStitchThreads) {
    auto doc = NewChartDoc(40, 40, SaturatedFlosses(40));
    FillChart(*doc, 33);
    EXPECT_EQ(print::CountColors(*doc, false), 2);
    EXPECT_EQ(doc->m_print.keyRowCount, 33);
    EXPECT_EQ(doc->m_print.keyRowsPerPage, 32);
    for (int t = 0; t < 3; ++t)
        AddBackStitch(*doc, 0, 0, 1, 1, t);
    AddBackStitch(*doc, 1, 1, 2, 2, 0); // same thread again
    // 33 + 3 rows would fit on two pages of 32; the third page shows that back stitches start
    // their own.
    EXPECT_EQ(print::CountColors(*doc, true), 3);
    EXPECT_EQ(doc->m_print.backStitchKeyCount, 3);
    EXPECT_EQ(doc->m_print.backStitchKey[0], 1);
    EXPECT_EQ(doc->m_print.backStitchKey[2], 3);
}

TEST_F(CountColorsTest, NoStitchesNoPages) {
    auto doc = NewChartDoc(10, 10, SaturatedFlosses(5));
    EXPECT_EQ(print::CountColors(*doc, true), 0);
    EXPECT_TRUE(doc->m_print.keyColors.empty());
}

TEST_F(CountColorsTest, SplitKindCountsEachQuarterFloss) {
    auto doc = NewChartDoc(3, 3, SaturatedFlosses(10));
    SetCell(*doc, 1, 1, 4, 25, {7, 0, 0}); // top half: quarter 0 floss 4, quarter 1 floss 7
    print::CountColors(*doc, false);
    // Quarters 2 and 3 hold 0 but lie outside this kind, so floss 0 gets no row.
    ASSERT_EQ(doc->m_print.keyRowCount, 2);
    EXPECT_EQ(doc->m_print.keyColors[0].number, 5);
    EXPECT_EQ(doc->m_print.keyColors[1].number, 8);
    EXPECT_EQ(doc->m_print.keyCounts[0], 1);
    EXPECT_EQ(doc->m_print.keyCounts[1], 1);
}

TEST_F(CountColorsTest, SplitKindWithoutTheFirstQuarterTakesItsCountBack) {
    auto doc = NewChartDoc(2, 2, SaturatedFlosses(10));
    // Floss 2 belongs to a quarter this kind lacks, so only flosses 3 and 5 get rows.
    SetCell(*doc, 0, 0, 2, 26, {3, 0, 5}); // right half: quarters 1 and 3
    print::CountColors(*doc, false);
    ASSERT_EQ(doc->m_print.keyRowCount, 2);
    EXPECT_EQ(doc->m_print.keyColors[0].number, 4);
    EXPECT_EQ(doc->m_print.keyColors[1].number, 6);
}

TEST_F(CountColorsTest, BackStitchesWithoutAFlossGetEntryZero) {
    auto doc = NewChartDoc(4, 4, SaturatedFlosses(8));
    SetCell(*doc, 0, 0, 1, 0);
    AddBackStitch(*doc, 0, 0, 1, 0, 5);
    // No floss gives -1 + 1 = 0, which comes before 6 although it was added last.
    AddBackStitch(*doc, 0, 0, 0, 1, -1);
    EXPECT_EQ(print::CountColors(*doc, true), 2);
    EXPECT_EQ(doc->m_print.backStitchKey[0], 0);
    EXPECT_EQ(doc->m_print.backStitchKey[1], 6);
}

TEST_F(CountColorsTest, FlossesOutsideTheListAreSkipped) {
    auto doc = NewChartDoc(3, 1, SaturatedFlosses(2));
    SetCell(*doc, 0, 0, 1, 0);
    // 200 fits the cell's byte but lies beyond the two flosses listed.
    SetCell(*doc, 1, 0, 200, 0);
    EXPECT_EQ(print::CountColors(*doc, false), 1);
    EXPECT_EQ(doc->m_print.keyRowCount, 1);
}

TEST_F(CountColorsTest, StitchKindsInUseAscending) {
    auto doc = NewChartDoc(3, 1, SaturatedFlosses(2));
    // Kind 17 stands before kind 0 in the row, so the expected order needs sorting.
    SetCell(*doc, 0, 0, 1, 17);
    SetCell(*doc, 2, 0, 1, 0);
    print::GatherStitchKindsInUse(*doc);
    EXPECT_EQ(doc->m_print.stitchKindsInUse, (std::vector<uint8_t>{0, 17}));
}

} // namespace
} // namespace lacewyn::print
