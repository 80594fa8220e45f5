/*
 * Checks the history of the chart, the separate history of the edited picture, and what happens
 * when picture editing ends. An edit calls PushUndo first and changes the document afterwards, so
 * a snapshot holds the state before the edit. The last part replaces the global operator new to
 * make a chosen allocation fail, and expects both histories and the document to stay as they were.
 * That replacement serves the whole program this code is linked into, not just its own test.
 */
#include "project_fixtures.h"

#include <lacewyn/document/view/chart_frame.h>

namespace lacewyn::testing_support {
namespace {

class Undo : public ProjectTest {
protected:
    // Edit n writes floss n % 5 into cell (n, 0) of the chart.
    static void Edit(CLacewyn40Doc &doc, int n) {
        doc.PushUndo();
        SetCell(doc.m_pStitchImage, n, 0, {static_cast<uint8_t>(n % 5), 0, 0});
    }
    static int EditsVisible(const CLacewyn40Doc &doc) {
        // Counts the filled cells from the left of row 0, which equals the number of edits in
        // effect as long as they were made in order from cell 0. The width is tested first, so a
        // full row ends the loop before it reads past the end.
        int count = 0;
        while (count < doc.m_pStitchImage->GetW() && !(Cell(doc.m_pStitchImage, count, 0)[1] & kEmptyBit))
            ++count;
        return count;
    }
};

TEST_F(Undo, TenStepsBackTheEleventhDoesNothingAndTenRedosComeForward) {
    auto doc = NewChart(20, 2);
    for (int n = 0; n < 11; ++n)
        Edit(*doc, n);
    EXPECT_TRUE(doc->IsModified());
    for (int i = 0; i < 11; ++i)
        doc->Undo();
    // The history holds ten snapshots, so the eleventh edit pushes out the one of the empty chart.
    // Ten undos lead back to the state after edit 0, the eleventh finds nothing, and the first
    // edit stays visible.
    EXPECT_EQ(EditsVisible(*doc), 1);
    for (int i = 0; i < 10; ++i)
        doc->Redo();
    EXPECT_EQ(EditsVisible(*doc), 11);
    EXPECT_FALSE(doc->CanRedo());
}

TEST_F(Undo, AnEditAfterUndoEmptiesRedo) {
    auto doc = NewChart(20, 2);
    Edit(*doc, 0);
    Edit(*doc, 1);
    doc->Undo();
    EXPECT_TRUE(doc->CanRedo());
    Edit(*doc, 1);
    EXPECT_FALSE(doc->CanRedo());
}

TEST_F(Undo, NothingIsRecordedWithoutAChart) {
    CLacewyn40Doc doc;
    doc.PushUndo();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
    // Nothing is expected after these two calls: with empty histories and no chart they must
    // simply return.
    doc.Undo();
    doc.Redo();
}

TEST_F(Undo, UndoDropsAFlossThatAnEditAddedAndKeepsElementsOnTheDocumentsFlosses) {
    auto doc = SmallProject();
    const int flosses = doc->m_params.FlossCount();
    doc->PushUndo();
    doc->m_params.flosses.push_back(CFlossColor{});
    doc->Undo();
    EXPECT_EQ(doc->m_params.FlossCount(), flosses);
    // Elements keep a pointer to a floss list. After an undo it has to point to the document's own
    // list, because a pointer into the snapshot would break once that snapshot goes away.
    EXPECT_EQ(doc->m_backStitches.At(0).flosses, &doc->m_params.flosses);
    EXPECT_EQ(doc->m_layers[0]->knots.At(0).flosses, &doc->m_params.flosses);
    doc->Redo();
    EXPECT_EQ(doc->m_params.FlossCount(), flosses + 1);
}

// The history keeps the flosses, not the bitmaps drawn from them: undo and redo build them again.
TEST_F(Undo, UndoAndRedoDrawTheRestoredFlossesAsBefore) {
    auto doc = SmallProject();
    doc->m_params.BuildStitchBitmaps(); // the fixture sets its flosses without drawing them
    const auto before = std::make_unique<StitchBitmaps>(doc->m_params.Bitmaps());
    doc->PushUndo();
    // Flipping the bits always gives a different red, so the drawings should differ too. The check
    // before the loop confirms it; with equal bitmaps the comparisons would prove nothing.
    doc->m_params.flosses[0].red ^= 0xFF;
    doc->m_params.BuildStitchBitmaps();
    const auto edited = std::make_unique<StitchBitmaps>(doc->m_params.Bitmaps());
    ASSERT_NE(edited->flossBitmaps[0], before->flossBitmaps[0]);
    for (int step = 0; step < 2; ++step) {
        step == 0 ? doc->Undo() : doc->Redo();
        const StitchBitmaps &want = step == 0 ? *before : *edited;
        const StitchBitmaps &got = doc->m_params.Bitmaps();
        EXPECT_EQ(got.flossBitmaps, want.flossBitmaps) << step;
        EXPECT_EQ(got.canvasTexture, want.canvasTexture) << step;
        EXPECT_EQ(got.masks, want.masks) << step;
    }
}

TEST_F(Undo, UndoDoesNotBringBackADeletedSelection) {
    auto doc = NewChart(4, 4);
    VXRect rect{0, 0, 2, 2};
    doc->m_selection = CreateRectFrg(&rect, 0);
    // The snapshot is taken while the selection still exists, so an undo that restored selections
    // would bring back a fragment that has been deleted.
    doc->PushUndo();
    DeleteFragment(doc->m_selection);
    doc->m_selection = nullptr;
    doc->Undo();
    EXPECT_EQ(doc->m_selection, nullptr);
}

TEST_F(Undo, PictureHistoryWithoutAnEditedPictureStaysEmpty) {
    auto doc = NewChart(4, 4);
    doc->PushPictureUndo();
    EXPECT_FALSE(doc->m_pictureUndo[0]);
}

TEST_F(Undo, PictureUndoAndRedoSwapVersions) {
    auto doc = NewChart(4, 4);
    doc->m_pEditedPicture = NewGrid(WA_RGB, 3, 3, 1);
    doc->PushPictureUndo();
    doc->m_pEditedPicture = NewGrid(WA_RGB, 3, 3, 2);
    doc->UndoPicture();
    EXPECT_TRUE(SamePixels(doc->m_pEditedPicture.get(), NewGrid(WA_RGB, 3, 3, 1).get()));
    // The undo moves the only snapshot out of the history, and the version it replaced has to be
    // waiting for the redo.
    EXPECT_FALSE(doc->m_pictureUndo[0]);
    doc->RedoPicture();
    EXPECT_TRUE(SamePixels(doc->m_pEditedPicture.get(), NewGrid(WA_RGB, 3, 3, 2).get()));
}

// edited and chartEdited are the starting state, answer is what the user would reply, and the last
// two fields are the expected outcome. The question comes up only when picture and chart have both
// been edited. In the first two cases the answer is the opposite of the outcome, so a result that
// followed it would show up.
struct FinishCase {
    const char *name;
    bool edited;
    bool chartEdited;
    int answer;
    bool asks;
    bool reconverts;
};

class FinishPictureEditing : public Undo, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishPictureEditing, AsksAndReconvertsAsTheEditsRequire) {
    const FinishCase &c = GetParam();
    auto doc = NewChart(4, 4);
    doc->m_pPicture = NewGrid(WA_RGB, 3, 3, 1);
    doc->m_pEditedPicture = NewGrid(WA_RGB, 3, 3, 1);
    doc->m_bPictureEditing = 1;
    doc->m_bChartEdited = c.chartEdited;
    if (c.edited) {
        doc->PushPictureUndo();
        doc->m_pEditedPicture = NewGrid(WA_RGB, 3, 3, 9);
    }
    ui.answer = c.answer;
    // Kept only as an address to compare with. FinishPictureEditing may replace the chart, so it
    // must not be dereferenced afterwards.
    const KvWA2000::WA *chartBefore = doc->m_pStitchImage.get();
    doc->FinishPictureEditing();
    EXPECT_EQ(!ui.messages.empty(), c.asks);
    if (c.asks) {
        EXPECT_EQ(ui.messages.front(), IDS_RECONVERT_WARNING);
    }
    // A reconversion replaces the chart with one made from the edited picture.
    EXPECT_EQ(doc->m_pStitchImage.get() != chartBefore, c.reconverts);
    EXPECT_TRUE(SamePixels(doc->m_pPicture.get(), NewGrid(WA_RGB, 3, 3, c.reconverts ? 9 : 1).get()));
    // A reconversion can be undone, so it leaves a snapshot; the other outcomes must leave none.
    EXPECT_EQ(doc->CanUndo(), c.reconverts);
    EXPECT_FALSE(doc->m_bPictureEditing);
    EXPECT_FALSE(doc->m_pEditedPicture);
    EXPECT_FALSE(doc->m_pictureUndo[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishPictureEditing,
                         ::testing::Values(FinishCase{"NoEdits", false, true, IDYES, false, false},
                                           FinishCase{"UneditedChart", true, false, IDNO, false, true},
                                           FinishCase{"EditedChartNo", true, true, IDNO, true, false},
                                           FinishCase{"EditedChartYes", true, true, IDYES, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lacewyn::testing_support

// Allocation failure on demand: the countdown-th allocation from now throws.
namespace {
// A positive value n makes the n-th allocation from now throw. The count then rests at 0, which is
// off just like -1, so one setting causes one failure.
int failCountdown = -1;
}

void *operator new(std::size_t size) {
    if (failCountdown > 0 && --failCountdown == 0)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a lack of memory, so an empty request asks
    // for one byte.
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both forms of delete have to hand them back with free.
void operator delete(void *block) noexcept {
    std::free(block);
}
void operator delete(void *block, std::size_t) noexcept {
    std::free(block);
}

namespace lacewyn::testing_support {
namespace {

TEST_F(Undo, AFailingSnapshotLeavesBothHistoriesIntact) {
    auto doc = SmallProject(20, 2);
    for (int n = 0; n < 3; ++n)
        Edit(*doc, n);
    // Three edits and one undo leave entries in both histories, so undo and redo both have
    // something to do when they are made to fail.
    doc->Undo();
    const QByteArray before = ProjectBytes(*doc);
    const auto *newestUndo = doc->m_undo[0].get();
    const auto *newestRedo = doc->m_redo[0].get();
    // Fail each of the first allocations of an undo, a redo and an edit in turn.
    for (int step = 1; step < 40; ++step)
        for (int operation = 0; operation < 3; ++operation) {
            failCountdown = step;
            try {
                if (operation == 0)
                    doc->Undo();
                else if (operation == 1)
                    doc->Redo();
                else
                    doc->PushUndo();
                // An operation that needs fewer allocations than step leaves the countdown
                // running. It has to be switched off here, or a later allocation outside this test
                // would fail.
                failCountdown = -1;
                // A successful operation changes the document and the histories, so the values
                // saved above no longer apply and the loop cannot go on.
                return; // one operation went through: every earlier failure was checked below
            } catch (const std::bad_alloc &) {
            }
            // Switched off before the checks, since ProjectBytes needs memory itself.
            failCountdown = -1;
            EXPECT_EQ(doc->m_undo[0].get(), newestUndo);
            EXPECT_EQ(doc->m_redo[0].get(), newestRedo);
            EXPECT_EQ(ProjectBytes(*doc), before);
        }
}

} // namespace
} // namespace lacewyn::testing_support
