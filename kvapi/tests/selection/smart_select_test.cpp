/*
 * Drives the smart selection tool with simulated mouse and key events over a grey picture that has
 * one vertical step, then inspects the polygon left as the selection. Before each test the fixture
 * installs the picture and makes the tool active; the test then sets its style, places anchors by
 * clicking and ends with a double click or Esc. Window coordinates are twice the work area's, so a
 * click at (90, 40) means pixel (45, 20).
 */
#include "selection_fixture.h"

#include <QWidget>

#include <vector>

namespace kvapi::testing {
namespace {

// The three 32-bit fields fill the 12 bytes that StyleSize reports for kind 5, the kind Use passes
// on.
struct SmartStyle {
    int32_t radius;
    int32_t smoothness;
    int32_t distance;
};

class SmartSelect : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        // Black left of column 50, white from it on.
        SetPicture(WA_GRAY, [](int x, int) { return std::array<int, 3>{x < 50 ? 0 : 255, 0, 0}; });
        ASSERT_EQ(VXSetActiveSelection(Site(), "Area_SmartS"), 1);
    }
    void Use(SmartStyle style) { SetStyle(5, style); }
    void DoubleClick(QPoint at) { Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton); }
    // Returns a copy of the points, or an empty list when there is no selection or it is not a
    // polygon. Callers check for that before they read the first point.
    std::vector<POINT> Outline() {
        FRAGMENT selection = selection_->Selection();
        if (!selection || GetFragmentType(selection) != FRG_POLYGON)
            return {};
        const POINT *points = GetPolygonFrgArray(selection);
        return std::vector<POINT>(points, points + GetPolygonFrgSize(selection));
    }
};

TEST_F(SmartSelect, MovesSnapToAStepEdge) {
    Use({10, 90, 4});
    Click({90, 40});  // work area (45, 20)
    Move({92, 80});   // (46, 40)
    Move({106, 120}); // (53, 60)
    Click({94, 160}); // (47, 80)
    DoubleClick({94, 160});
    const std::vector<POINT> outline = Outline();
    ASSERT_GE(outline.size(), 3u);
    // The cursor columns 45, 46, 53 and 47 all lie within 10 of the step, so no point may stay at
    // its cursor column; 49 and 50 are the pixels on either side of the step.
    for (const POINT &p : outline) {
        EXPECT_GE(p.x, 49);
        EXPECT_LE(p.x, 50);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(SmartSelect, AFlatPictureKeepsTheCursorPoints) {
    SetPicture(WA_GRAY, [](int, int) { return std::array<int, 3>{120, 0, 0}; });
    Use({10, 50, 4});
    Click({20, 20});
    Move({40, 60});
    Click({80, 100});
    DoubleClick({80, 100});
    const std::vector<POINT> outline = Outline();
    ASSERT_FALSE(outline.empty());
    for (const POINT &p : outline)
        EXPECT_TRUE((p.x == 10 && p.y == 10) || (p.x == 20 && p.y == 30) || (p.x == 40 && p.y == 50))
            << p.x << "," << p.y;
}

TEST_F(SmartSelect, ARadiusOfZeroActsAsOne) {
    Use({0, 50, 4});
    Click({96, 40}); // (48, 20): beside the edge, but no ring is scanned
    Click({96, 80});
    Click({60, 80});
    DoubleClick({60, 80});
    const std::vector<POINT> outline = Outline();
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front().x, 48);
    EXPECT_EQ(outline.front().y, 20);
}

TEST_F(SmartSelect, DeleteStepsBackOnlyPastTheFirstAnchor) {
    Use({1, 50, 1000});
    // Delete right after the first anchor does nothing.
    Click({20, 20});
    Key(Qt::Key_Delete);
    Click({40, 20});
    Click({40, 40});
    DoubleClick({40, 40});
    // The count must be read before the selection is deleted, because Outline looks at the current
    // one.
    const size_t kept = Outline().size();
    // Delete after a second anchor takes that anchor's segment away.
    VXDeleteGlobalSelection(Site());
    Click({20, 20});
    Click({40, 20});
    Key(Qt::Key_Delete);
    Click({40, 40});
    DoubleClick({40, 40});
    // Kept: A, then A-B, then B-C; stepped back: A, then C alone.
    EXPECT_EQ(kept, 5u);
    // One point for A and one for C give 2, against 1 + 2 + 2 = 5 with both segments kept.
    EXPECT_EQ(Outline().size(), 2u);
}

TEST_F(SmartSelect, EscLeavesTheSelectionAndTheGrabAsTheyWere) {
    Use({10, 50, 4});
    const VXRect rect{0, 0, 30, 30};
    FRAGMENT held = CreateRectFrg(&rect, 0);
    selection_->SetSelection(held);
    DeleteFragment(held);
    VXUpdateGSelection(Site());
    // Read back after the update, so the comparison below is between two handles obtained the same
    // way.
    FRAGMENT before = selection_->Selection();
    ASSERT_EQ(QWidget::mouseGrabber(), nullptr);
    // A combined drag needs a combination: Shift adds.
    Click({100, 100}, Qt::ShiftModifier);
    Click({140, 100});
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Window().lastTaken);
    EXPECT_EQ(selection_->Selection(), before);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Tracking has ended: a double click passes on.
    DoubleClick({140, 100});
    EXPECT_FALSE(Window().lastTaken);
}

} // namespace
} // namespace kvapi::testing
