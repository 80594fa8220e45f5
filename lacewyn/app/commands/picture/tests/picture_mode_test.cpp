// The document's entries into picture editing and into the chart editing step.
#include "picture_test_fixture.h"

#include <lacewyn/appcontext.h>

#include <algorithm>

namespace lacewyn {
namespace {

using namespace testing_support;

// The tests call BeginPictureEditing, FinishPictureEditing and EnterStitchMode on the document
// directly, then read the outcome from two places: the document's own fields, and the fake frame,
// which holds the zoom, the stitch-mode flag and the open palettes it was last given. A zoom of
// "none" serves as a marker: where it survives a call, that call left the zoom alone.
class PictureModeTest : public PictureDocTest {};

TEST_F(PictureModeTest, BeginEditsASharedCopyAndShowsThePictureAtHalfSize) {
    App().Options().winInterface = 0; // floating palettes
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    // The flag and both palettes start as the opposite of what is expected below, so the checks
    // pass only if the call changes them.
    frame.stitchMode = true;
    frame.open[Palette::Tools] = frame.open[Palette::Layers] = true;
    ASSERT_EQ(doc->BeginPictureEditing(), 1);
    EXPECT_TRUE(doc->m_bPictureEditing);
    ASSERT_TRUE(doc->m_pEditedPicture);
    // A different object with equal bytes: edits can go to the copy while the project picture
    // stays as it was.
    EXPECT_NE(doc->m_pEditedPicture.get(), doc->m_pPicture.get());
    EXPECT_EQ(PixelsOf(*doc->m_pEditedPicture), PixelsOf(*doc->m_pPicture));
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);
    EXPECT_EQ(frame.zoom, "1:2");
    EXPECT_FALSE(frame.stitchMode) << "the frame is told that the picture is being worked on";
    EXPECT_FALSE(frame.IsOpen(Palette::Tools));
    EXPECT_FALSE(frame.IsOpen(Palette::Layers));
}

TEST_F(PictureModeTest, BeginWhileEditingAnswersZeroAndKeepsTheEdits) {
    Inject("darker", [](const KvWA2000::WA &) { return GreyPicture(); });
    ASSERT_EQ(doc->BeginPictureEditing(), 1);
    ASSERT_TRUE(commands->ApplyOperation("darker"));
    const KvWA2000::WA *edited = doc->m_pEditedPicture.get();
    // The first entry has already set a zoom, so the marker is put back to show whether the
    // refused second entry sets one again.
    frame.zoom = "none";
    EXPECT_EQ(doc->BeginPictureEditing(), 0);
    EXPECT_EQ(doc->m_pEditedPicture.get(), edited);
    EXPECT_EQ(PictureUndoDepth(), 1);
    EXPECT_EQ(frame.zoom, "none");
}

TEST_F(PictureModeTest, BeginInThePictureModeKeepsTheZoomAndWithoutAPictureEditsNothing) {
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    doc->m_pPicture = nullptr;
    // The missing picture does not stop the entry: the answer is 1 and the editing flag is set,
    // yet m_pEditedPicture stays null, so the flag alone does not prove that there is a picture to
    // edit.
    ASSERT_EQ(doc->BeginPictureEditing(), 1);
    EXPECT_TRUE(doc->m_bPictureEditing);
    EXPECT_FALSE(doc->m_pEditedPicture);
    EXPECT_EQ(frame.zoom, "none");
    EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "picture bar on"), 1) << "standard look";
}

TEST_F(PictureModeTest, EnterStitchModeConvertsAMissingChartOnceAndShowsTheKeptPalettes) {
    // Taken before the grids are dropped. ChartCells skips a null grid, so if the conversion
    // restored only one of the two, the list would come out shorter and the comparison below would
    // fail.
    const std::vector<uint8_t> expected = ChartCells(*doc);
    doc->m_pStitchImage = nullptr;
    doc->m_pSecondPlane = nullptr;
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    App().Options().palettesLayers = 1;
    App().Options().palettesTools = 0;
    doc->EnterStitchMode();
    EXPECT_TRUE(frame.stitchMode);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
    EXPECT_EQ(ChartCells(*doc), expected);
    EXPECT_EQ(frame.zoom, "1:2");
    EXPECT_TRUE(frame.IsOpen(Palette::Layers));
    EXPECT_FALSE(frame.IsOpen(Palette::Tools));

    // The step is on and the chart shown: a second entry changes nothing.
    frame.zoom = "none";
    // With this option on, showing the palettes again would open Tools; that it stays closed shows
    // the second entry never got that far.
    App().Options().palettesTools = 1;
    doc->EnterStitchMode();
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
    EXPECT_EQ(frame.zoom, "none");
    EXPECT_FALSE(frame.IsOpen(Palette::Tools));
}

// Ending picture editing sets the stitch-mode flag while the picture is still shown; the Stitch
// step that follows must still show the chart, whether or not the picture was changed.
TEST_F(PictureModeTest, EnterStitchModeAfterPictureEditingShowsTheChart) {
    Inject("darker", [](const KvWA2000::WA &) { return GreyPicture(); });
    const struct {
        const char *name;
        bool edited;
    } cases[] = {{"no edits", false}, {"one edit", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document and new commands for each case, so no edit or undo entry carries over;
        // the fake frame and the registry with its injected operation stay the same.
        Open(GreyPicture());
        doc->m_nDisplayMode = DISPLAY_SYMBOLS;
        App().Options().palettesLayers = 1;
        ASSERT_EQ(doc->BeginPictureEditing(), 1);
        if (c.edited) {
            ASSERT_TRUE(commands->ApplyOperation("darker"));
        }
        frame.zoom = "none";
        doc->FinishPictureEditing();
        ASSERT_TRUE(frame.stitchMode) << "the frame sets the flag when picture mode ends";
        ASSERT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);

        doc->EnterStitchMode();
        EXPECT_TRUE(frame.stitchMode);
        EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
        EXPECT_TRUE(doc->m_pStitchImage);
        EXPECT_EQ(frame.zoom, "1:2");
        EXPECT_TRUE(frame.IsOpen(Palette::Layers));
        // The frame outlives the case, so a palette left open here could satisfy the next case's
        // check by itself.
        frame.open[Palette::Layers] = false;
    }
}

TEST_F(PictureModeTest, EnterStitchModeStopsWhenTheConversionMakesNoChart) {
    doc->m_pStitchImage = nullptr;
    doc->m_pSecondPlane = nullptr;
    doc->m_params.canvasWidth = 0; // the conversion refuses an empty canvas
    App().Options().palettesLayers = 1;
    // Counted just before the call, since the fixture's own set-up may already have updated views;
    // only the difference matters.
    const int updates = ui.viewUpdates;
    doc->EnterStitchMode();
    EXPECT_FALSE(doc->m_pStitchImage);
    EXPECT_EQ(frame.zoom, "none");
    EXPECT_FALSE(frame.IsOpen(Palette::Layers));
    EXPECT_EQ(ui.viewUpdates, updates) << "nothing is redrawn";
}

TEST_F(PictureModeTest, EnterStitchModeOverAChartKeepsItsDisplayModeAndDropsTheSelection) {
    doc->m_nDisplayMode = DISPLAY_BLOCKS;
    const VXRect box{1, 1, 3, 3};
    doc->m_selection = CreateRectFrg(&box, 0);
    const std::vector<uint8_t> chart = ChartCells(*doc);
    // A chart exists and the display mode is not the picture, so there is nothing to convert and
    // no mode to switch: the cells, DISPLAY_BLOCKS and the zoom stay, and only the selection goes.
    doc->EnterStitchMode();
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_BLOCKS);
    EXPECT_EQ(doc->m_selection, nullptr);
    EXPECT_EQ(ChartCells(*doc), chart);
    EXPECT_EQ(frame.zoom, "none");
}

} // namespace
} // namespace lacewyn
