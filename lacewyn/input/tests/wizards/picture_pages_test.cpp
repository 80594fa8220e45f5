/*
 * Checks the picture pages from the undo history up to a mouse drag on the shown picture. The
 * first tests call PictureHistory and MapCropDrag directly; the others load a page from a
 * document, change its picture by commands or clicks and read it back from the page and its two
 * views. A page works on a picture of its own, and the document keeps its old one until
 * ApplyToDocument, so the document can serve as the reference for a reset. Where only the number
 * of changes matters, SetRoutine puts in a change that shows in the picture's width.
 */
#include <lacewyn/input/crop_mapping.h>
#include <lacewyn/input/picture_history.h>
#include <lacewyn/input/wizard_picture_pages.h>

#include <lacewyn/dialogkit/display_wa.h>
#include <lacewyn/picture/picture_adjust.h>

#include "wizard_fixtures.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace lacewyn::wizard_test {
namespace {

// The history test tells these pictures apart by address, so their pixels do not matter.
WAPtr Picture(int width, int height) {
    return WAPtr(new KvWA2000::WA(WA_RGB, width, height, nullptr, false));
}

TEST(PictureHistory, KeepsTenLevelsAndForgetsRedoOnAChange) {
    PictureHistory history;
    std::vector<WAPtr> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.push_back(Picture(1 + i, 1));
    // Eleven changes: pictures 0..10 are replaced in turn, 11 is current.
    for (int i = 0; i < 11; ++i)
        history.PushChange(pictures[i]);
    EXPECT_EQ(history.UndoCount(), PictureHistory::kDepth);
    WAPtr current = pictures[11];
    // Each undo takes the current picture over for redo and answers the one it had replaced: 11
    // gives 10, 10 gives 9, and so on down to 1. Picture 0 was dropped by the eleventh push.
    for (int i = 10; i >= 1; --i) {
        current = history.Undo(current);
        ASSERT_EQ(current.get(), pictures[i].get()) << "undo " << 11 - i;
    }
    EXPECT_FALSE(history.CanUndo()) << "the oldest change fell off";
    EXPECT_FALSE(history.Undo(current)) << "an eleventh undo does nothing";
    EXPECT_EQ(history.RedoCount(), PictureHistory::kDepth);
    // The refused undo was not assigned, so current is still picture 1 and the redo nearest to it
    // is picture 2.
    current = history.Redo(current);
    EXPECT_EQ(current.get(), pictures[2].get());
    history.PushChange(current);
    EXPECT_FALSE(history.CanRedo()) << "a change after an undo empties the redo stack";
}

TEST(CropMapping, TurnsDragsIntoPictureRectangles) {
    // Take the drag from (30, 50) to (130, 110). Less the corner (10, 20) it spans (20, 30) to
    // (120, 90), doubled (40, 60) to (240, 180). The crop's second value counts from the bottom
    // edge, 300 - 180 = 120, which gives {40, 120, 200, 120}.
    const QRect shown(10, 20, 200, 150); // 400 x 300 picture shown at half size
    const QSize picture(400, 300);
    struct Case {
        const char *name;
        QPoint start, end;
        std::optional<PictureCrop> crop;
    } cases[] = {
        {"inside", {30, 50}, {130, 110}, PictureCrop{40, 120, 200, 120}},
        {"reversed", {130, 110}, {30, 50}, PictureCrop{40, 120, 200, 120}},
        {"up and right", {130, 50}, {30, 110}, PictureCrop{40, 120, 200, 120}},
        {"out of the picture", {110, 95}, {400, 400}, PictureCrop{200, 0, 200, 150}},
        {"miss", {300, 300}, {350, 350}, std::nullopt},
        {"zero width", {50, 50}, {50, 90}, std::nullopt},
    };
    // The drag's direction does not matter, and an end outside is pulled back to the edge: (110,
    // 95) to (400, 400) becomes the quarter from (200, 150) to (400, 300), whose distance from the
    // bottom is 0. A drag that misses the picture or has no width gives no crop.
    for (const Case &c : cases)
        EXPECT_EQ(MapCropDrag(c.start, c.end, shown, picture), c.crop) << c.name;
    // A drag one screen pixel wide on a picture smaller than its rectangle maps to no width.
    EXPECT_EQ(MapCropDrag({10, 20}, {11, 60}, QRect(10, 20, 200, 150), QSize(100, 75)), std::nullopt);
}

class PicturePageTest : public ::testing::Test {
protected:
    void SetUp() override { doc.m_pPicture = PictureOf(QuadrantImage(40, 30)); }

    // A routine that answers a fresh picture one pixel wider each time, or none.
    static PagePictureRoutine Wider(bool answers = true) {
        // Captured by value, because the page calls the routine after Wider has returned.
        return [answers](const KvWA2000::WA *picture, QWidget &, QWidget &) -> OwnedWorkArea {
            if (!answers)
                return nullptr;
            return OwnedWorkArea(
                new KvWA2000::WA(WA_RGB, picture->GetW() + 1, picture->GetH(), nullptr, true));
        };
    }

    WizardEnvironment env;
    CLacewyn40Doc doc;
};

TEST_F(PicturePageTest, ElevenChangesKeepTenUndos) {
    CFilterImage page;
    // From here the width counts the changes: 40 at the start, 41 after one, 51 after eleven.
    page.SetRoutine(kLighterId, Wider());
    page.LoadFromDocument(doc);
    page.show();
    auto &undo = static_cast<QPushButton &>(page.Control(kPageUndoId));
    auto &redo = static_cast<QPushButton &>(page.Control(kPageRedoId));
    EXPECT_FALSE(undo.isEnabled());
    for (int i = 0; i < 11; ++i)
        static_cast<QPushButton &>(page.Control(kLighterId)).click();
    EXPECT_EQ(page.CurrentPicture()->GetW(), 51);
    EXPECT_EQ(page.AfterView().Image(), page.CurrentPicture().get())
        << "the After view shows the current picture";
    // Ten undos lead from 51 to 41 and not to 40, since the history had no room for the eleventh
    // level.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(undo.isEnabled()) << i;
        undo.click();
    }
    EXPECT_FALSE(undo.isEnabled()) << "disabled after the tenth undo";
    EXPECT_EQ(page.CurrentPicture()->GetW(), 41);
    EXPECT_TRUE(redo.isEnabled());
    // Redo brings 42 back, and the next change makes 43 from it. The states still waiting for redo
    // no longer follow from that picture, so they are dropped.
    redo.click();
    page.OnCommand(kLighterId);
    EXPECT_FALSE(redo.isEnabled()) << "a change after an undo clears redo";
    EXPECT_EQ(page.CurrentPicture()->GetW(), 43);

    // Reset goes back to the 40-wide start picture, which the undo levels could no longer reach,
    // and empties both stacks.
    page.OnReset();
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());
    EXPECT_EQ(page.CurrentPicture()->GetW(), 40);
    EXPECT_EQ(Bytes(*page.AfterView().Image()), Bytes(*doc.m_pPicture));
    EXPECT_EQ(Bytes(*page.BeforeView().Image()), Bytes(*doc.m_pPicture))
        << "both views show the start picture";
}

TEST_F(PicturePageTest, ARoutineAnsweringNoneChangesNothing) {
    CAdjustImage page;
    // A null answer must count as no change: the same object stays current and nothing is pushed
    // onto the history.
    page.SetRoutine(kLeft90Id, Wider(false));
    page.LoadFromDocument(doc);
    page.show();
    const KvWA2000::WA *before = page.CurrentPicture().get();
    page.OnCommand(kLeft90Id);
    EXPECT_EQ(page.CurrentPicture().get(), before);
    EXPECT_FALSE(page.History().CanUndo());
}

TEST_F(PicturePageTest, ApplyGivesTheDocumentACopyAndLoadsKeepTheStartPicture) {
    CAdjustImage page;
    page.LoadFromDocument(doc);
    page.show();
    page.OnCommand(kLeft90Id);
    page.ApplyToDocument();
    ASSERT_NE(doc.m_pPicture.get(), page.CurrentPicture().get())
        << "page and document hold their own objects";
    EXPECT_EQ(doc.m_pPicture->GetW(), 30);
    // The document now holds the turned picture, 30 wide, so these loads bring in another picture
    // than the first load did. The starting picture must still be the 40-wide one.
    for (int trip = 0; trip < 20; ++trip)
        page.LoadFromDocument(doc);
    EXPECT_FALSE(doc.m_pPicture->IsShared()) << "loads pin no reference of the document's picture";
    EXPECT_EQ(page.StartingPicture()->GetW(), 40) << "the starting picture is the first load's";
    EXPECT_TRUE(page.History().CanUndo()) << "loads keep the history";
}

TEST_F(PicturePageTest, ACropDragCropsTheAfterPicture) {
    CAdjustImage page;
    page.LoadFromDocument(doc);
    page.show();
    // The picture's rectangle and the widget under its centre are only meaningful once the window
    // is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QRect shown = page.AfterImageRect();
    ASSERT_FALSE(shown.isEmpty());
    static_cast<QPushButton &>(page.Control(kCropId)).click();
    ASSERT_TRUE(page.CropMode());
    // The left half of the picture, released past its bottom.
    QWidget *band = page.childAt(shown.center());
    // In crop mode the widget found at the picture's centre takes the drag, so both points are
    // mapped into its coordinates.
    ASSERT_NE(band, nullptr);
    // One pixel in: QTest takes the point (0, 0) for the widget's centre.
    const QPoint from = band->mapFrom(&page, shown.topLeft() + QPoint(1, 1));
    const QPoint to = band->mapFrom(&page, QPoint(shown.left() + shown.width() / 2, shown.bottom() + 5));
    QTest::mousePress(band, Qt::LeftButton, {}, from);
    QTest::mouseMove(band, to);
    QTest::mouseRelease(band, Qt::LeftButton, {}, to);
    EXPECT_FALSE(page.CropMode()) << "the drag ends crop mode";
    ASSERT_TRUE(page.History().CanUndo());
    // The left half less the first column and row of screen pixels.
    EXPECT_EQ(page.CurrentPicture()->GetW(), (shown.width() / 2 - 1) * 40 / shown.width());
    // The release below the picture is pulled back to its bottom edge. The divisions drop
    // fractions: shown at 200 x 150, the crop would be 99 * 40 / 200 = 19 wide and 149 * 30 / 150
    // = 29 high.
    EXPECT_EQ(page.CurrentPicture()->GetH(), (shown.height() - 1) * 30 / shown.height());
}

// A plain QDialog closes on Escape and can end on Return through its default button. A page inside
// the wizard must stay, since leaving it is the wizard's step.
TEST_F(PicturePageTest, EnterAndEscNeverEndAPage) {
    CFilterImage page;
    page.LoadFromDocument(doc);
    page.show();
    QTest::keyClick(&page, Qt::Key_Escape);
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_TRUE(page.isVisible());
}

} // namespace
} // namespace lacewyn::wizard_test
