// The picture commands through the command table: the mode switches, operations behind the
// registry, Reset, Finish, the pop-ups and Remove Picture.
#include "picture_test_fixture.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/picture/picture_popups.h>
#include <lacewyn/picture/picture_adjust.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/startup/program_picture_files.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <set>
#include <string>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace picture_commands;

// A null selection lightens the whole picture. The routine's temporary result lives to the end of
// the expression, long enough for the WAPtr to take its own reference.
WAPtr Lighter(const WAPtr &picture) {
    return WAPtr(LighterWA(picture.get(), nullptr).get());
}

class PictureCommandsTest : public PictureDocTest {
protected:
    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // goes on.
    void StartEditing() {
        ASSERT_TRUE(table->Run(kStartEditing));
        ASSERT_TRUE(doc->m_bPictureEditing);
    }
};

// Lightens twice and undoes once, so the picture that Finish must use is the once-lightened one,
// neither the first nor the last. With Yes both chart and picture follow it; with No both stay as
// they were before editing.
TEST_F(PictureCommandsTest, FinishReconvertsFromThePictureLeftAfterUndoOnlyAfterYes) {
    const WAPtr original = doc->m_pPicture;
    const WAPtr once = Lighter(original);
    const std::vector<uint8_t> chartOfOnce = ChartOf(once), chartBefore = ChartCells(*doc);
    // Guards the test itself: if one and two lightenings gave the same chart, or the chart it
    // started with, the comparisons below could not tell a right result from a wrong one.
    ASSERT_NE(chartOfOnce, ChartOf(Lighter(once))) << "each lightening must show in the chart";
    ASSERT_NE(chartOfOnce, chartBefore);

    const struct {
        int answer;
        bool reconverted;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto &c : cases) {
        // Each case opens the same picture afresh, so the reconversion of the Yes case cannot
        // reach the No case.
        Open(original);
        doc->m_bChartEdited = 1;
        ProvideLibrary("lighter");
        ui.messages.clear();
        ui.answer = c.answer;

        StartEditing();
        ASSERT_TRUE(table->Run(kLighter));
        ASSERT_TRUE(table->Run(kLighter));
        doc->UndoPicture();
        ASSERT_TRUE(table->Run(kFinishEditing));

        // Comparing the whole list proves that the question was asked exactly once.
        EXPECT_EQ(ui.messages, std::vector<int>{IDS_RECONVERT_WARNING});
        EXPECT_FALSE(doc->m_bPictureEditing);
        EXPECT_FALSE(doc->m_pEditedPicture);
        EXPECT_EQ(PictureUndoDepth(), 0);
        EXPECT_EQ(ChartCells(*doc), c.reconverted ? chartOfOnce : chartBefore) << c.answer;
        EXPECT_EQ(PixelsOf(*doc->m_pPicture), PixelsOf(*(c.reconverted ? once : original))) << c.answer;
        // The original went through every operation of both cases as a shared input, so it is
        // compared with a freshly made picture.
        EXPECT_EQ(PixelsOf(*original), PixelsOf(*GreyPicture())) << "operations never write into their input";
    }
}

TEST_F(PictureCommandsTest, AnInjectedOperationReplacesTheEditedPictureAndKeepsItsInput) {
    int made = 0;
    auto flip = Inject("flip-both", [&](const KvWA2000::WA &input) {
        ++made;
        return WAPtr(FlipBothWA(&input).get());
    });
    QWidget owner;
    commands->SetDialogOwner([&] { return &owner; });
    StartEditing();
    const std::vector<uint8_t> before = PixelsOf(*doc->m_pEditedPicture);
    // Kept as an address, to show that the operation receives the edited picture itself and not a
    // copy.
    const KvWA2000::WA *first = doc->m_pEditedPicture.get();
    ASSERT_TRUE(table->Run(kFlipBoth));
    ASSERT_TRUE(table->Run(kFlipBoth));
    ASSERT_EQ(flip->inputs.size(), 2u);
    EXPECT_EQ(flip->inputs[0], first);
    EXPECT_EQ(flip->selections[0], nullptr);
    EXPECT_EQ(PictureUndoDepth(), 2);
    // Flipping both ways twice gives the first picture again, so equal pixels here mean both
    // results were put in place.
    EXPECT_EQ(PixelsOf(*doc->m_pEditedPicture), before) << "flipped twice";
    // Index 0 is the newest undo step. After two flips, entry 1 holds the picture before the first
    // flip and entry 0 the once-flipped one.
    EXPECT_EQ(PixelsOf(*doc->m_pictureUndo[1]), before) << "the first input is kept as it was";
    EXPECT_NE(PixelsOf(*doc->m_pictureUndo[0]), before);
    EXPECT_EQ(PixelsOf(*doc->m_pPicture), before);
    EXPECT_EQ(made, 2);
}

TEST_F(PictureCommandsTest, ANullResultChangesNothing) {
    // Without a function the injected operation answers null, as a cancelled dialog would.
    auto cancelled = Inject("resize");
    StartEditing();
    Inject("darker", [](const KvWA2000::WA &) { return GreyPicture(); });
    ASSERT_TRUE(table->Run(kDarker));
    const KvWA2000::WA *edited = doc->m_pEditedPicture.get();
    const KvWA2000::WA *undone = doc->m_pictureUndo[0].get();
    // Undo and redo together return to the darkened picture with one undo step and an empty redo
    // history, the state the null result must leave alone.
    doc->UndoPicture();
    doc->RedoPicture();
    // Read again after the undo and redo, so the comparisons below use the pointers that hold just
    // before the cancelled resize.
    edited = doc->m_pEditedPicture.get();
    undone = doc->m_pictureUndo[0].get();
    const int updates = ui.viewUpdates;
    // Run answers true because the handler ran; that the operation gave no picture shows only in
    // the unchanged state.
    ASSERT_TRUE(table->Run(kResizePicture));
    EXPECT_EQ(cancelled->inputs.size(), 1u);
    EXPECT_EQ(doc->m_pEditedPicture.get(), edited);
    EXPECT_EQ(doc->m_pictureUndo[0].get(), undone);
    EXPECT_EQ(PictureUndoDepth(), 1);
    EXPECT_FALSE(doc->m_pictureRedo[0]) << "the redo step was used";
    // Not even a repaint may follow a null result.
    EXPECT_EQ(ui.viewUpdates, updates);
}

TEST_F(PictureCommandsTest, OperationsNeedPictureEditing) {
    auto lighter = Inject("lighter", [](const KvWA2000::WA &) { return GreyPicture(); });
    // Called directly, past the table's rules, so that the method's own check of the editing state
    // is what refuses.
    EXPECT_FALSE(commands->ApplyOperation("lighter"));
    EXPECT_TRUE(lighter->inputs.empty());
    StartEditing();
    // An unknown key is refused even while editing, because the registry has no entry for it.
    EXPECT_FALSE(commands->ApplyOperation("no-such-operation"));
    EXPECT_TRUE(commands->ApplyOperation("lighter"));
}

TEST_F(PictureCommandsTest, CropWorksOnTheDocumentsSelection) {
    ProvideLibrary("crop");
    StartEditing();
    // The four numbers are left 2, top 1, width 5 and height 4, so the cropped picture must
    // measure 5 by 4.
    const VXRect box{2, 1, 5, 4};
    doc->m_selection = CreateRectFrg(&box, 0);
    ASSERT_TRUE(table->Run(kCrop));
    EXPECT_EQ(doc->m_pEditedPicture->GetW(), 5);
    EXPECT_EQ(doc->m_pEditedPicture->GetH(), 4);
    EXPECT_EQ(PictureUndoDepth(), 1);
    // The project picture keeps its full width: a crop touches only the edited picture until
    // Finish.
    EXPECT_EQ(doc->m_pPicture->GetW(), kWidth);
}

TEST_F(PictureCommandsTest, AFailingOperationIsToldAndChangesNothing) {
    // The exception leaves ApplyOperation before the undo step is pushed and the picture replaced,
    // which is why no rollback is needed.
    Inject("smart-tune", [](const KvWA2000::WA &) -> WAPtr { throw std::bad_alloc(); });
    StartEditing();
    const KvWA2000::WA *edited = doc->m_pEditedPicture.get();
    // The failure is shown to the user as one text and not passed on, so Run still answers true.
    EXPECT_TRUE(table->Run(kSmartTune));
    EXPECT_EQ(ui.texts.size(), 1);
    EXPECT_EQ(doc->m_pEditedPicture.get(), edited);
    EXPECT_EQ(PictureUndoDepth(), 0);
}

TEST_F(PictureCommandsTest, ResetRestoresThePictureAndAFollowingFinishAsksNothing) {
    ProvideLibrary("lighter");
    ProvideLibrary("rotate-left-90");
    doc->m_bChartEdited = 1;
    ui.answer = IDYES;
    const std::vector<uint8_t> chart = ChartCells(*doc), picture = PixelsOf(*doc->m_pPicture);
    StartEditing();
    table->Run(kLighter);
    table->Run(kRotateLeft90);
    // After two edits and one undo, the undo and the redo history hold a step each, so Reset has
    // something to clear in both.
    doc->UndoPicture();
    // Moves the display away from the picture, so that the check on the display mode below proves
    // Reset switches it back.
    doc->m_nDisplayMode = DISPLAY_STITCHES;
    ASSERT_TRUE(table->Run(kResetPicture));
    EXPECT_TRUE(doc->m_bPictureEditing);
    EXPECT_EQ(PixelsOf(*doc->m_pEditedPicture), picture);
    EXPECT_EQ(PictureUndoDepth(), 0);
    EXPECT_FALSE(doc->m_pictureRedo[0]);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);

    ASSERT_TRUE(table->Run(kFinishEditing));
    // The ready answer is Yes, so if Finish took the reset picture for an edited one it would ask,
    // reconvert and change the chart.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ChartCells(*doc), chart);
    // No snapshot on the document's own undo history means that no reconversion took place.
    EXPECT_EQ(UndoDepth(*doc), 0);
    EXPECT_FALSE(doc->m_bPictureEditing);
}

TEST_F(PictureCommandsTest, RemovePictureWhileEditingOffersTheReconversionFirst) {
    ProvideLibrary("darker");
    doc->m_bChartEdited = 1;
    ui.answer = IDYES;
    StartEditing();
    table->Run(kDarker);
    // Taken before the removal, since the edited picture is gone afterwards; this is the chart
    // that the Yes answer must produce.
    const std::vector<uint8_t> darkerChart = ChartOf(doc->m_pEditedPicture);
    ASSERT_TRUE(table->Run(kRemovePicture));
    EXPECT_EQ(ui.messages, std::vector<int>{IDS_RECONVERT_WARNING});
    EXPECT_FALSE(doc->m_bPictureEditing);
    EXPECT_FALSE(doc->m_pPicture);
    EXPECT_EQ(ChartCells(*doc), darkerChart) << "the chart stays";
    EXPECT_TRUE(doc->IsModified());
    // Reconversion and removal each keep a snapshot; undoing the removal brings the picture back.
    EXPECT_EQ(UndoDepth(*doc), 2);
    // Takes back only the removal, the newer of the two snapshots.
    doc->Undo();
    ASSERT_TRUE(doc->m_pPicture);
    EXPECT_EQ(doc->m_pPicture->GetW(), kWidth);
}

TEST_F(PictureCommandsTest, RemovePictureWithoutAChartStillMarksTheProjectChanged) {
    // Takes away every part of the chart, so that only the picture is left in the project.
    doc->m_pStitchImage = nullptr;
    doc->m_pSecondPlane = nullptr;
    doc->RemoveAllLayers();
    // Clears the flag, so that only the removal can set it again.
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(table->Run(kRemovePicture));
    EXPECT_FALSE(doc->m_pPicture);
    EXPECT_TRUE(doc->IsModified());
    // Without a chart no snapshot is kept, so the modified flag checked above can come only from
    // the explicit call in RemovePicture.
    EXPECT_EQ(UndoDepth(*doc), 0);

    doc->SetModifiedFlag(false);
    EXPECT_FALSE(table->State(kRemovePicture).enabled);
    // The table would refuse the disabled command, so the method is called directly to reach its
    // early return.
    commands->RemovePicture();
    EXPECT_FALSE(doc->IsModified()) << "without a picture nothing happens";
}

TEST_F(PictureCommandsTest, TheToggleStartsAndFinishesEditingAtThePictureStep) {
    App().Options().winInterface = 0;
    // Editing starts from stitch mode with a selection pending, so the toggle has both to leave
    // before it goes to the picture step.
    frame.stitchMode = true;
    const VXRect box{0, 0, 2, 2};
    doc->m_selection = CreateRectFrg(&box, 0);
    ASSERT_TRUE(table->Run(kEditInitialImage));
    EXPECT_TRUE(doc->m_bPictureEditing);
    EXPECT_EQ(doc->m_selection, nullptr) << "the pending selection ends first";
    // One entry only: the step bar is sent to the picture step once, when editing starts.
    EXPECT_EQ(frame.steps, std::vector<int>{kPictureStep});
    ASSERT_TRUE(table->Run(kEditInitialImage));
    EXPECT_FALSE(doc->m_bPictureEditing);
    EXPECT_FALSE(doc->m_pEditedPicture);
}

// Every command the registry serves: the operations, the pop-ups and Save Picture As.
std::vector<int> ServedIds() {
    // The operations come from the list itself, so one added later is covered by the tests below
    // without a change here.
    std::vector<int> ids{kRotatePopup, kFilterPopup, kSizePopup, kSavePictureAs};
    for (const PictureOperation &operation : PictureOperations())
        ids.push_back(operation.id);
    return ids;
}

TEST_F(PictureCommandsTest, WithoutServicesTheServedCommandsAreDisabledInEveryState) {
    // Present but not enabled is the point: a command without its service keeps its place in the
    // table and is merely switched off. The state's name is added to a failure's text.
    auto check = [&](const char *state) {
        for (int id : ServedIds()) {
            const CommandState answer = table->State(id);
            EXPECT_TRUE(answer.present) << id << " " << state;
            EXPECT_FALSE(answer.enabled) << id << " " << state;
        }
    };
    check("picture and chart");
    table->Run(kStartEditing);
    check("picture editing");
    table->Run(kFinishEditing);
    doc->m_pPicture = nullptr;
    check("chart only");
}

TEST_F(PictureCommandsTest, ServicesEnableTheirCommandsByTheirRows) {
    ProvidePictureServices(registry);
    // Answers yes for every tool, so that sharpen and smooth are served as well and every
    // operation has an entry.
    ProvideToolFilterServices(registry, [](const char *) { return true; });
    registry.Provide<PictureFileService>(std::make_shared<ProgramPictureFiles>());
    // Outside picture editing only Save Picture As (of the project picture) may run.
    for (int id : ServedIds())
        EXPECT_EQ(table->State(id).enabled, id == kSavePictureAs) << id;
    table->Run(kStartEditing);
    for (int id : ServedIds())
        EXPECT_TRUE(table->State(id).enabled) << id;

    // A pop-up is served while any of its items is.
    for (const PictureOperation &operation : PictureOperations())
        registry.Withdraw<PictureOperationService>(operation.key);
    // Resize stands only in the Size submenu, so this single service opens that pop-up and leaves
    // the other two disabled.
    Inject("resize");
    EXPECT_FALSE(table->State(kRotatePopup).enabled);
    EXPECT_FALSE(table->State(kFilterPopup).enabled);
    EXPECT_TRUE(table->State(kSizePopup).enabled);
}

// Sharpen and Smooth run host tools: each is offered only when its tool is registered.
TEST_F(PictureCommandsTest, ToolFiltersAreEnabledOnlyWhenTheirToolIsRegistered) {
    struct Case {
        std::set<std::string> registered;
        bool sharpen, smooth;
    };
    // Covers no tool, each tool alone and both together. The last row adds a tool that belongs to
    // neither filter, which must make no difference.
    const Case cases[] = {{{}, false, false},
                          {{kSharpenTool}, true, false},
                          {{kSmoothTool}, false, true},
                          {{kSharpenTool, kSmoothTool, kHandDrawingTool}, true, true}};
    for (const Case &c : cases) {
        // A new registry for each case, so that no entry of the case before remains.
        ServiceRegistry fresh;
        ProvidePictureServices(fresh);
        // The general start-up must leave the tool filters out whatever the host has, even before
        // the check is asked.
        EXPECT_FALSE(fresh.Has<PictureOperationService>("sharpen"));
        EXPECT_FALSE(fresh.Has<PictureOperationService>("smooth"));
        ProvideToolFilterServices(fresh, [&c](const char *idName) { return c.registered.count(idName) > 0; });
        EXPECT_EQ(fresh.Has<PictureOperationService>("sharpen"), c.sharpen) << c.registered.size();
        EXPECT_EQ(fresh.Has<PictureOperationService>("smooth"), c.smooth) << c.registered.size();
    }
    // The same rule seen through the table: the commands were registered earlier, and their gates
    // pick up the entry that is added afterwards.
    StartEditing();
    ProvidePictureServices(registry);
    EXPECT_FALSE(table->State(kSharpen).enabled);
    EXPECT_FALSE(table->State(kSmooth).enabled);
    ProvideToolFilterServices(registry,
                              [](const char *idName) { return std::string(idName) == kSmoothTool; });
    EXPECT_FALSE(table->State(kSharpen).enabled);
    EXPECT_TRUE(table->State(kSmooth).enabled);
}

TEST_F(PictureCommandsTest, TheModeCommandsFollowTheirRows) {
    EXPECT_TRUE(table->State(kStartEditing).enabled);
    EXPECT_FALSE(table->State(kFinishEditing).enabled);
    EXPECT_FALSE(table->State(kEditInitialImage).checked);
    table->Run(kStartEditing);
    EXPECT_FALSE(table->State(kStartEditing).enabled);
    EXPECT_TRUE(table->State(kFinishEditing).enabled);
    EXPECT_TRUE(table->State(kEditInitialImage).checked);
    // Editing has only just begun, so Reset is disabled until there is an edit to drop.
    EXPECT_FALSE(table->State(kResetPicture).enabled) << "nothing to reset yet";
}

TEST_F(PictureCommandsTest, PopupsOpenTheirSubmenusAtTheCursorAndRunTheChoiceOnce) {
    auto flip = Inject("flip-horizontal", [](const KvWA2000::WA &) { return GreyPicture(); });
    // Darker and crop serve only to open the gates: a pop-up with no served item would be disabled
    // and its Run would not reach the menu.
    Inject("darker");
    Inject("crop");
    StartEditing();
    // The item that the test's pop-up chooses; zero below stands for closing the menu without a
    // choice.
    popupAnswer = kFlipHorizontal;
    ASSERT_TRUE(table->Run(kRotatePopup));
    popupAnswer = 0;
    ASSERT_TRUE(table->Run(kFilterPopup));
    ASSERT_TRUE(table->Run(kSizePopup));
    ASSERT_EQ(popups.size(), 3u);
    // Submenu number and right alignment in the order of the three runs: Rotate starts at the
    // cursor, Filters and Size end there.
    const std::pair<int, bool> expected[] = {{0, false}, {1, true}, {2, true}};
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(popups[n].submenu, expected[n].first);
        EXPECT_EQ(popups[n].rightAligned, expected[n].second);
        EXPECT_EQ(popups[n].at, QPoint(300, 200));
    }
    // One input and one undo step show that the choice ran once, not both by the pop-up and again
    // by the command that opened it.
    EXPECT_EQ(flip->inputs.size(), 1u);
    EXPECT_EQ(PictureUndoDepth(), 1);
}

TEST_F(PictureCommandsTest, RightAlignedPopupsEndAtTheCursor) {
    const QPoint at(400, 150);
    for (const bool rightAligned : {false, true}) {
        QRect shown;
        // The menu blocks in its own event loop, so the timer fires inside it, notes where the
        // menu stands and closes it. Without this the test would wait for a user.
        QTimer::singleShot(0, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                shown = popup->geometry();
                popup->close();
            }
        });
        ShowPicturePopup(*table, 1, at, rightAligned);
        // The rectangle stays null if no pop-up was open when the timer fired, so the position
        // checks cannot pass by accident.
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.top(), at.y());
        // The edge is left plus width because QRect::right() is one less for historical reasons.
        // Both cases must give x 400, once for the left edge and once for the right.
        EXPECT_EQ(rightAligned ? shown.left() + shown.width() : shown.left(), at.x()) << rightAligned;
    }
    EXPECT_EQ(PicturePopupItems(2).size(), 2u);
    // Valid submenu numbers end at 2, so 3 must give the empty list.
    EXPECT_TRUE(PicturePopupItems(3).empty());
}

} // namespace
} // namespace lacewyn
