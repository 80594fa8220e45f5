/*
 * Drives the document's view helpers against a fake frame and a fake picture source, which record
 * what they are asked to do. Doc() builds a document in picture mode for one of two looks and
 * connects it to the fixture's frame; the tests then call a helper and compare mode, zoom and
 * recorded calls. Further tests cover the text of the page header, the file filter, opening
 * pictures and the choice of a scanner source.
 */
#include "fake_chart_frame.h"
#include "project_fixtures.h"

#include <lacewyn/document/view/picture_input.h>

#include <platform/filefilter/file_filter.h>

#include <functional>

namespace lacewyn::testing_support {
namespace {

class ViewHelpers : public ProjectTest {
protected:
    std::unique_ptr<CLacewyn40Doc> Doc(int look) {
        // The look is an application option and not part of the document, so it holds for every
        // document of the test from here on.
        t.app.Options().winInterface = look;
        auto doc = SmallProject();
        // The document gets a plain pointer to a member of the fixture, which outlives the
        // documents local to a test.
        doc->m_pFrame = &frame;
        doc->m_nDisplayMode = DISPLAY_PICTURE;
        return doc;
    }
    FakeChartFrame frame;
};

TEST_F(ViewHelpers, FromThePictureStitchPatternZoomsToHalfAndSymbolChartKeepsTheZoom) {
    auto doc = Doc(0);
    doc->ShowStitchPattern(1, 0);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
    EXPECT_EQ(frame.zoom, "1:2");
    EXPECT_TRUE(frame.stitchMode);
    // A marker that no zoom produces, so any change of zoom by the next call would be seen.
    frame.zoom = "kept";
    doc->ShowSymbolChart(0, 0);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_SYMBOLS);
    EXPECT_EQ(frame.zoom, "kept");
}

TEST_F(ViewHelpers, BlocksWithSymbolsNeverZooms) {
    auto doc = Doc(0);
    doc->ShowColorBlocksWithSymbols(0, 1);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_BLOCKS_SYMBOLS);
    // No test sets "none"; it is the value the fake frame starts with and means that no zoom was
    // asked for.
    EXPECT_EQ(frame.zoom, "none");
}

TEST_F(ViewHelpers, TheCurrentModeAgainDoesNothingUnlessForced) {
    auto doc = Doc(0);
    doc->m_nDisplayMode = DISPLAY_BLOCKS;
    doc->ShowColorBlocks(0, 0);
    EXPECT_EQ(frame.stepBarRedraws, 0);
    EXPECT_EQ(frame.zoom, "none");
    doc->ShowColorBlocks(1, 1);
    EXPECT_EQ(frame.stepBarRedraws, 1);
    EXPECT_EQ(frame.zoom, "1:2");
}

TEST_F(ViewHelpers, WithoutAChartThePictureIsConvertedFirst) {
    auto doc = Doc(1);
    doc->m_pStitchImage = nullptr;
    doc->ShowSymbolChart(0, 0);
    ASSERT_TRUE(doc->m_pStitchImage);
    // The width of the new chart comes from the canvas settings, not from the picture.
    EXPECT_EQ(doc->m_pStitchImage->GetW(), doc->m_params.canvasWidth);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_SYMBOLS);
    EXPECT_EQ(frame.calls.front(), "prepare");
}

TEST_F(ViewHelpers, AConversionThatMakesNoChartKeepsTheMode) {
    auto doc = Doc(1);
    doc->m_pStitchImage = nullptr;
    // The conversion is still started, as the "prepare" call shows, but without a chart the switch
    // of mode must not take place.
    doc->m_params.canvasWidth = 0; // nothing to convert into
    doc->ShowSymbolChart(0, 0);
    EXPECT_FALSE(doc->m_pStitchImage);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);
    EXPECT_EQ(frame.calls.front(), "prepare");
}

TEST_F(ViewHelpers, InitialPictureZoomsToHalfAndLeavesStitchMode) {
    auto doc = Doc(0);
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    frame.stitchMode = true;
    doc->m_nTool = 5;
    doc->ShowInitialPicture(0, 0);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);
    EXPECT_EQ(frame.zoom, "1:2");
    EXPECT_FALSE(frame.stitchMode);
    EXPECT_EQ(doc->m_nTool, 0);
}

TEST_F(ViewHelpers, SelectorBarAndFloatingColoursFollowTheLook) {
    auto skinned = Doc(0);
    skinned->ShowSelectorBar(1);
    // Look 0 has no selector bar, so the request must not reach the frame at all, and the colours
    // open as a floating palette. Look 1 shows both as bars and creates no palette.
    EXPECT_TRUE(frame.calls.empty());
    skinned->ShowColorsPalette(1);
    EXPECT_TRUE(frame.IsOpen(Palette::Colors));

    FakeChartFrame standardFrame;
    auto standard = Doc(1);
    standard->m_pFrame = &standardFrame;
    standard->ShowSelectorBar(1);
    standard->ShowColorsPalette(1);
    EXPECT_EQ(standardFrame.created[Palette::Colors], 0);
    // Comparing the whole list also fixes the order and rules out further calls.
    EXPECT_EQ(standardFrame.calls, (std::vector<std::string>{"selector on", "colours bar on"}));
}

TEST_F(ViewHelpers, ShowAndHideKeepOpenFlagsExact) {
    auto doc = Doc(0);
    doc->ShowLayersPalette(1);
    doc->ShowLayersPalette(1);
    // The second show must find the palette open and not create another. A single hide then closes
    // it, so shows are not counted.
    EXPECT_EQ(frame.created[Palette::Layers], 1);
    doc->ShowLayersPalette(0);
    EXPECT_FALSE(frame.IsOpen(Palette::Layers));
}

TEST_F(ViewHelpers, LayoutUpdateIsNotReentered) {
    auto doc = Doc(0);
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    // Called while the layout update is showing something, so it asks for a second update from
    // inside the first. That inner call has to return at once, which keeps layouts at 1, and the
    // outer one still has to finish and open the tools.
    frame.onShow = [](CLacewyn40Doc &d) { d.UpdateAllViewLayouts(); };
    doc->UpdateAllViewLayouts();
    EXPECT_EQ(frame.layouts, 1);
    EXPECT_TRUE(frame.IsOpen(Palette::Tools));
}

// Indexes count from 1 through a square grid, row by row. With side 3, index 1 is the first cell
// of the first row and goes to 7, the first cell of the last row; 5 lies in the middle row and
// stays; 9 goes to 3. Columns never change, and a side of 0 or less returns the index as it came.
TEST(MirrorGridIndex, MirrorsRowsAndAnswersTheIndexForEmptyGrids) {
    EXPECT_EQ(MirrorGridIndex(1, 3), 7);
    EXPECT_EQ(MirrorGridIndex(5, 3), 5);
    EXPECT_EQ(MirrorGridIndex(9, 3), 3);
    EXPECT_EQ(MirrorGridIndex(4, 0), 4);
    EXPECT_EQ(MirrorGridIndex(4, -2), 4);
}

struct HeaderCase {
    const char *name;
    int pageNum, printName, copyrights, originInfo;
    const char *picturePath;
    const char *expected;
};

class PageHeader : public ViewHelpers, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(PageHeader, JoinsThePartsItsSettingsAskFor) {
    const HeaderCase &c = GetParam();
    auto doc = Doc(0);
    AppOptions &options = t.app.Options();
    options.printPageNum = c.pageNum;
    options.printName = c.printName;
    options.printCopyrights = c.copyrights;
    options.printOriginalImgInfo = c.originInfo;
    // The name contains placeholders of two formatting styles and a bare percent sign. They must
    // come out unchanged, so the name may not be treated as a format or have later values filled
    // into it.
    options.strPrintName = QStringLiteral("Rose %1 %s 100%");
    options.strPrintCopyrights = QStringLiteral("Ann");
    doc->m_strPicturePath = QString::fromUtf8(c.picturePath);
    QString text;
    doc->FormatPageHeader(text, 2, 9);
    EXPECT_EQ(text, QString::fromUtf8(c.expected));
}

// The expected texts show how parts are joined: a comma appears only between parts that are
// present, the origin gets its own line when something precedes it, and it gives the file name
// without its folder. The name keeps a space behind it even when it stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageHeader,
    ::testing::Values(HeaderCase{"Everything", 1, 1, 1, 1, "/p/rose.jpg",
                                 "Page 2 of 9, Name: Rose %1 %s 100% , (C) Ann\n"
                                 "Initial picture origin: from file 'rose.jpg'"},
                      HeaderCase{"OnlyOrigin", 0, 0, 0, 1, "", "Initial picture origin: none"},
                      HeaderCase{"NameWithoutPage", 0, 1, 0, 0, "", "Name: Rose %1 %s 100% "}),
    [](const auto &info) { return std::string(info.param.name); });

class FakeInput : public PictureInput {
public:
    WAPtr ReadImageFile(const QString &path, int typeMask) override {
        EXPECT_EQ(typeMask, 16);
        // Only names ending in ".jpg" load; any other path yields an empty pointer, which is how
        // an unreadable file looks to the document.
        return path.endsWith(".jpg") ? NewGrid(WA_RGB, 4, 4, 3) : WAPtr();
    }
    std::vector<std::pair<QString, QString>> ReadFormats() override {
        return {{"JPEG", "*.jpg;*.jpeg"}, {"Bitmap", "*.bmp"}};
    }
    QString AskOpenFileName(const QString &folder, const QString &f) override {
        askedFolder = folder;
        filter = f;
        return answer;
    }
    std::vector<std::string> TwainSources() override { return {"Scanner A", "Camera B"}; }
    void TwainAcquireFrom(const std::string &product) override { acquired = product; }

    QString askedFolder, filter, answer;
    std::string acquired;
};

// The patterns appear as written and again in capitals, because matching may be case-sensitive.
// The first entry gathers the patterns of all formats, and ";;" separates entries as Qt's file
// dialogs expect.
TEST_F(ViewHelpers, TheFilterListsEveryPatternInBothCases) {
    FakeInput input;
    EXPECT_EQ(
        platform::BuildReadFilter("All supported files", input.ReadFormats()),
        "All supported files (*.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP);;JPEG (*.jpg *.JPG *.jpeg *.JPEG);;"
        "Bitmap (*.bmp *.BMP)");
}

TEST_F(ViewHelpers, OpenPictureLoadsTheChosenFileAndRemembersItsFolder) {
    FakeInput input;
    auto doc = Doc(0);
    doc->m_pInput = &input;
    input.answer = "/cards/DCIM/img.jpg";
    doc->OpenPicture({});
    EXPECT_EQ(doc->m_strPicturePath, input.answer);
    EXPECT_TRUE(doc->m_pPicture);
    // Chart and layers belonged to the previous picture, so loading a new one has to drop them.
    EXPECT_FALSE(doc->m_pStitchImage);
    EXPECT_EQ(doc->GetLayerCount(), 0);
    EXPECT_EQ(frame.steps, std::vector<int>{1});
    EXPECT_EQ(frame.zoom, "1:2");
    // Only the folder is remembered, with its closing slash and without the file name.
    EXPECT_EQ(t.app.Settings().GetProfileString("MAIN", "SAVEFOLDER"), "/cards/DCIM/");
}

TEST_F(ViewHelpers, AnUnreadableFileOrARefusedSavePromptChangesNothing) {
    FakeInput input;
    auto doc = Doc(0);
    doc->m_pInput = &input;
    EXPECT_EQ(doc->LoadPicture("/x/broken.png", 0, 1), 0);
    // From here the user refuses the prompt to save. The next path would load, so it is this
    // refusal alone that has to stop it and keep the chart and the old path.
    frame.saveAnswer = false;
    EXPECT_EQ(doc->LoadPicture("/x/fine.jpg", 0, 1), 0);
    EXPECT_TRUE(doc->m_pStitchImage);
    EXPECT_EQ(doc->m_strPicturePath, "/pictures/rose.jpg");
}

TEST_F(ViewHelpers, TwainSourcesAreMatchedExactly) {
    FakeInput input;
    auto doc = Doc(0);
    doc->m_pInput = &input;
    EXPECT_EQ(doc->IsTwainSourceInstalled("Camera B"), 1);
    EXPECT_EQ(doc->IsTwainSourceInstalled("camera b"), 0);
    // "Scanner" is only the beginning of an installed name, and "camera b" above differs only in
    // case; neither may match.
    EXPECT_EQ(doc->AcquireFromTwainSource("Scanner"), 0);
    EXPECT_EQ(doc->AcquireFromTwainSource("Scanner A"), 1);
    EXPECT_EQ(input.acquired, "Scanner A");
}

} // namespace
} // namespace lacewyn::testing_support
