// The program's frame as start-up builds it: the document's commands, Publish to PDF and the
// editing tools reach the running program, and a press on the chart reaches the tools.
#include "program_frame_test.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/print/print_command_set.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/view/chart_frame.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/rulers/frame_rulers.h>
#include <lacewyn/startup/main_frame_shell.h>

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>

#include <algorithm>

namespace lacewyn::test {
namespace {

using namespace document_commands;

using ProgramWiringTest = ProgramFrameTest;

TEST_F(ProgramWiringTest, DocumentCommandsAndPublishFollowTheChart) {
    CMainFrame &frame = StartProgram();
    CommandTable &table = frame.Commands();
    for (int id : {kSelectAll, kUndo, kPenRound, kPublishPdf})
        EXPECT_TRUE(table.State(id).present) << id;
    EXPECT_FALSE(table.State(kPublishPdf).enabled);

    Chart(*app_->Document());
    EXPECT_TRUE(table.State(kPublishPdf).enabled);
    EXPECT_TRUE(table.Run(kSelectAll));
    EXPECT_NE(app_->Document()->m_selection, nullptr);
    Finish();
}

TEST_F(ProgramWiringTest, ClipboardAndLayerCommandsReachTheChart) {
    CMainFrame &frame = StartProgram();
    CommandTable &table = frame.Commands();
    for (int id : {kCopy, kCut, kPaste, kLayerViaCopy, kLayerViaCut, kSelectionByBlackwork, kMotifBrush,
                   kSaveAsBlackwork, kSaveAsMotif, kLayerNew, kLayerDuplicate, kLayerDelete, kLayerShowHide,
                   kLayerUp, kLayerDown, kLayerConvertText, kLayerResize, kLayerRotate})
        EXPECT_TRUE(table.State(id).present) << id;
    Chart(*app_->Document());
    EXPECT_TRUE(table.Run(kSelectAll));
    EXPECT_TRUE(table.Run(kLayerViaCopy)); // Via Copy
    EXPECT_EQ(app_->Document()->GetLayerCount(), 2);
    EXPECT_TRUE(table.State(kLayerResize).enabled) << "the Resize dialog is part of the program";
    Finish();
}

TEST_F(ProgramWiringTest, PrintCommandsFollowTheChart) {
    CMainFrame &frame = StartProgram();
    CommandTable &table = frame.Commands();
    for (int id : {kPrint, kPrintPreview, kPrintPopup, kPrintSetup, kPrintBrand, kPrintToFile,
                   kPrintKeyToFile, kPrintStitchPattern, kPrintColorKey})
        EXPECT_TRUE(table.State(id).present) << id;
    EXPECT_FALSE(table.State(kPrintPopup).enabled);
    Chart(*app_->Document());
    EXPECT_TRUE(table.State(kPrintPopup).enabled);
    Finish();
}

// The document's calls to the frame reach the program's bars, palettes and view: the colours and
// tools go to the docked bars in the standard look and to floating palettes in the skinned one.
TEST_F(ProgramWiringTest, TheDocumentDrivesTheProgramsBarsPalettesAndView) {
    const struct {
        const char *name;
        int look;
        bool docked;
    } cases[] = {{"standard look", kStandardLook, true}, {"skinned look", kSkinnedLook, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame &frame = StartProgram({"-nologo"}, c.look);
        CLacewyn40Doc &doc = *app_->Document();
        ASSERT_NE(doc.m_pFrame, nullptr);
        ChartFrame &chartFrame = *doc.m_pFrame;
        Chart(doc);
        doc.ShowColorsPalette(1);
        doc.ShowToolsPalette(1);
        EXPECT_EQ(frame.Bar(kColorsBar)->isVisible(), c.docked);
        EXPECT_EQ(frame.Bar(kDrawToolBar)->isVisible(), c.docked);
        EXPECT_EQ(chartFrame.IsOpen(Palette::Colors), !c.docked);
        EXPECT_EQ(chartFrame.IsOpen(Palette::Tools), !c.docked);
        doc.ShowLayersPalette(1);
        EXPECT_TRUE(chartFrame.IsOpen(Palette::Layers));
        doc.ShowLayersPalette(0);
        EXPECT_FALSE(chartFrame.IsOpen(Palette::Layers));

        doc.SetFramePictureMode(1);
        EXPECT_FALSE(chartFrame.StitchMode());
        doc.SetFramePictureMode(0);
        EXPECT_TRUE(chartFrame.StitchMode());
        doc.ZoomViewsToHalf();
        int numerator = 0, denominator = 0;
        frame.View()->GetZoom(&numerator, &denominator);
        EXPECT_EQ(numerator * 2, denominator);

        // The save question of the running program: Cancel keeps the project open.
        doc.SetPathName(root_.filePath("kept.cse"));
        doc.SetModifiedFlag(true);
        AnswerNextMessageBox(QMessageBox::Cancel);
        EXPECT_FALSE(chartFrame.SaveModified());
        doc.SetModifiedFlag(false);
        Finish();
        EXPECT_EQ(app_->Document()->m_pFrame, nullptr); // the frame has gone
    }
}

// The graphical look's workflow steps act on the program's document: the picture step starts
// picture editing and the stitch step ends it.
TEST_F(ProgramWiringTest, WorkflowStepsEditThePictureAndReturnToTheChart) {
    CMainFrame &frame = StartProgram({"-nologo"}, kSkinnedLook);
    CLacewyn40Doc &doc = *app_->Document();
    Chart(doc);
    doc.m_pPicture = WAPtr(new KvWA2000::WA(WA_RGB, 40, 24, nullptr, false));
    doc.m_nPictureOrigin = 1;

    ASSERT_TRUE(frame.Commands().Run(kStepPicture));
    EXPECT_TRUE(doc.m_bPictureEditing);
    ASSERT_TRUE(frame.Commands().Run(kStepStitch));
    EXPECT_FALSE(doc.m_bPictureEditing);
    EXPECT_FALSE(doc.m_pEditedPicture);
    EXPECT_EQ(doc.m_nDisplayMode, DISPLAY_STITCHES) << "the Stitch step shows the chart";
    doc.SetModifiedFlag(false);
    Finish();
}

// A conversion shows the palettes the settings mark, unless the start dialog is showing.
TEST_F(ProgramWiringTest, MarkedPalettesShowUnlessTheStartDialogRuns) {
    for (bool startDialog : {false, true}) {
        SCOPED_TRACE(startDialog ? "start dialog" : "no start dialog");
        StartProgram({"-nologo"}, kSkinnedLook);
        CLacewyn40Doc &doc = *app_->Document();
        context_->Options().palettesTools = 1;
        context_->Options().palettesLayers = 0;
        Chart(doc);
        app_->SetStartDialogRunning(startDialog);
        doc.Ui().ShowMarkedPalettes();
        EXPECT_EQ(doc.m_pFrame->IsOpen(Palette::Tools), !startDialog);
        EXPECT_FALSE(doc.m_pFrame->IsOpen(Palette::Layers));
        Finish();
    }
}

// A project named on the command line is opened before the frame exists: the frame's first update
// shows it at the initial zoom from its top left with scroll bars, and the rulers measure it.
TEST_F(ProgramWiringTest, AProjectOpenedIntoAFreshWindowIsShownAtTheInitialZoom) {
    const QString project = root_.filePath("large.cse");
    SaveProject(project, [this](CLacewyn40Doc &doc) { Chart(doc, 300, 200); });
    CMainFrame &frame = StartProgram({"-nologo", project});
    CLacewyn40View &view = *frame.View();
    int numerator = 0, denominator = 0;
    view.GetZoom(&numerator, &denominator);
    EXPECT_EQ(QPoint(numerator, denominator), QPoint(1000, 2000));
    EXPECT_EQ(view.GetTotalSize(), QSize(300 * 8, 200 * 8));
    EXPECT_EQ(view.GetScrollPosition(), QPoint(0, 0));
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_TRUE(frame.Rulers().Shown());
    EXPECT_EQ(frame.Rulers().Metrics().width, 300 * 16);
    Finish();
}

int UndoDepth(const CLacewyn40Doc &doc) {
    return static_cast<int>(
        std::ranges::count_if(doc.m_undo, [](const auto &snapshot) { return snapshot != nullptr; }));
}

// The start-up picture takes the first press while it shows (and goes); without it, or once it
// has gone, one press with the pen draws.
TEST_F(ProgramWiringTest, APressWithThePenDrawsUnlessTheStartUpPictureTakesIt) {
    const struct {
        const char *name;
        QStringList arguments;
        int pressesToDraw;
    } cases[] = {{"start-up picture", {}, 2}, {"no start-up picture", {"-nologo"}, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame &frame = StartProgram(c.arguments);
        EXPECT_EQ(CSplashWnd::Instance() != nullptr, c.pressesToDraw == 2);
        Chart(*app_->Document());
        CLacewyn40View *view = frame.View();
        ASSERT_NE(view, nullptr);
        view->ActualSize();
        ASSERT_TRUE(frame.Commands().Run(kToolCommands[0].id)); // the pen
        for (int press = 1; press < c.pressesToDraw; ++press) {
            ClickCell(*view, 3, 4);
            EXPECT_EQ(UndoDepth(*app_->Document()), 0);
        }
        EXPECT_EQ(CSplashWnd::Instance(), nullptr);
        ClickCell(*view, 3, 4);
        EXPECT_EQ(UndoDepth(*app_->Document()), 1);
        EXPECT_TRUE(app_->Document()->IsModified());
        app_->Document()->SetModifiedFlag(false);
        Finish();
    }
}

} // namespace
} // namespace lacewyn::test
