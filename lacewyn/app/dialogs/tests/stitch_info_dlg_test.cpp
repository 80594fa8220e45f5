/*
 * Tests the dialog that describes one cell of the chart: its position in stitches and in the
 * preferred unit, and the floss or flosses in it. A test sets the position and the cell bytes,
 * calls Init and reads the texts by control number. Init may be repeated on the same dialog, as
 * each run fills the texts anew from the present values.
 */
#include "stitch_dialogs_test_support.h"

#include <lacewyn/dialogs/stitch_info_dlg.h>

namespace lacewyn::test {
namespace {

class StitchInfoDlgTest : public StitchDialogTest {
protected:
    // Works on a copy of the parameters, so changes here leave the document alone. A height of 200
    // makes 199 the top row.
    StitchInfoDlgTest() {
        dlg.params = doc->m_params;
        dlg.params.canvasHeight = 200;
    }
    // The first byte is the floss index. The kind sits one bit up in the second byte, so kind 15
    // is stored as 30.
    void Stitch(int floss, int kind) {
        dlg.cell = {static_cast<uint8_t>(floss), static_cast<uint8_t>(kind << 1), 0};
    }
    void Init() { dlg.OnInitDialog(); }

    CStitchInfoDlg dlg;
};

TEST_F(StitchInfoDlgTest, TheTopLeftCellIsAtZeroZero) {
    dlg.column = 0;
    // Rows are stored from the bottom but shown from the top: 200 - 1 - 199 = 0.
    dlg.row = 199;
    Init();
    EXPECT_EQ(dlg.Text(1154), "0");
    EXPECT_EQ(dlg.Text(1146), "0");
    EXPECT_EQ(dlg.Text(1158), "0.00");
    EXPECT_EQ(dlg.Text(1166), "No stitch at this position");
}

TEST_F(StitchInfoDlgTest, UnitValuesFollowTheFabricCount) {
    struct Case {
        int units;
        const char *label;
        const char *horizontal;
        const char *vertical;
    };
    // 276 stitches at 552 per metre are 50.00 cm or 19.69 inches, and 138 are 25.00 cm or 9.84
    // inches. Dividing by the rounded 14 per inch would give 19.71.
    dlg.column = 276;
    dlg.row = 199 - 138;
    for (const Case &c : {Case{0, "centimeters", "50.00", "25.00"}, Case{1, "inches", "19.69", "9.84"},
                          Case{2, "", "", ""}}) {
        app.Options().prefUnits = c.units;
        Init();
        EXPECT_EQ(dlg.Text(1161), c.label) << c.units;
        EXPECT_EQ(dlg.Text(1151), c.label) << c.units;
        EXPECT_EQ(dlg.Text(1158), c.horizontal) << c.units;
        EXPECT_EQ(dlg.Text(1148), c.vertical) << c.units;
        EXPECT_EQ(dlg.Text(1154), "276");
    }
}

TEST_F(StitchInfoDlgTest, AFabricCountOfZeroLeavesTheUnitValueEmpty) {
    // A zero count cannot be divided by, so the horizontal value is left blank while the vertical
    // one still appears.
    dlg.params.fabricAcross = 0;
    dlg.column = 10;
    Init();
    EXPECT_EQ(dlg.Text(1158), "");
    EXPECT_FALSE(dlg.Text(1148).isEmpty());
}

TEST_F(StitchInfoDlgTest, AWholeKindNamesItsFloss) {
    Stitch(1, 0);
    Init();
    EXPECT_EQ(dlg.Text(1166), "321, Red, Basic");
}

TEST_F(StitchInfoDlgTest, AHalfStitchShowsALinePerCoveredQuarter) {
    Stitch(2, 15); // "1/2 stitch top": the two top quarters
    // The left quarter takes its floss from cell, the right one from the first byte of second. The
    // two ones would name Red, and its absence shows that they are not read for this kind.
    dlg.second = {0, 1, 1};
    Init();
    EXPECT_EQ(dlg.Text(1166), "1/4 stitch left top: 820 Blue Basic\n1/4 stitch right top: 310 Black Basic\n");
}

TEST_F(StitchInfoDlgTest, IndexesOutsideTheTablesShowAMark) {
    Stitch(9, 3); // floss 9 of three
    Init();
    EXPECT_EQ(dlg.Text(1166), "?");
    Stitch(0, 40); // no such kind
    Init();
    EXPECT_EQ(dlg.Text(1166), "?");
    // In a split kind just the bad quarter gets the mark; the other line is still written.
    Stitch(0, 25); // a split kind naming a missing floss in a quarter
    dlg.second = {200, 0, 0};
    Init();
    EXPECT_EQ(dlg.Text(1166), "1/4 stitch left top: 310 Black Basic\n?\n");
}

TEST_F(StitchInfoDlgTest, TakesTheCellAsTheDocumentHandsItOver) {
    StitchInfo info;
    info.column = 3;
    info.row = 4;
    // Both groups of three bytes arrive in reverse order: {0, 4, 1} becomes {1, 4, 0}, which puts
    // the floss first, and {7, 8, 9} becomes {9, 8, 7}.
    info.bytes = {0, 2 << 1, 1, 7, 8, 9};
    dlg.SetCell(info, doc->m_params);
    EXPECT_EQ(dlg.cell, (std::array<uint8_t, 3>{1, 4, 0}));
    EXPECT_EQ(dlg.second, (std::array<uint8_t, 3>{9, 8, 7}));
    EXPECT_EQ(dlg.column, 3);
    EXPECT_EQ(dlg.params.FlossCount(), 3);
}

} // namespace
} // namespace lacewyn::test
