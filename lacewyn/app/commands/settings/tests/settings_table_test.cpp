/*
 * Runs the settings commands through the command table with scripted dialog answers, then checks
 * what each one left behind in the document, the profile, the undo history and the counters of
 * view and palette updates. A test opens a document, sets its starting state, puts an answer into
 * prompts and triggers the command; an answer left unset stands for a cancelled dialog. The
 * requests the dialogs received are recorded in prompts too, so what was offered can be checked as
 * well as what was applied. Changes to the chart or canvas are expected to push one snapshot,
 * while drawing kind, symbol and colour changes push none.
 */
#include "project/fake_chart_frame.h"
#include "settings_fixture.h"
#include <lacewyn/command_ids.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

class SettingsTableTest : public SettingsCommandsTest {
protected:
    // The default of -1 keeps a key that was never written apart from a stored 0.
    int ProfileInt(const char *key) {
        return t.app.Settings().GetProfileInt(QStringLiteral("SETTINGS"), QString::fromLatin1(key), -1);
    }
    // Every cell of the layer, empty or not, carries this kind.
    bool LayerHasKind(int layer, int kind) {
        const WAPtr &grid = doc->m_layers[static_cast<size_t>(layer)]->first;
        // The kind sits above the lowest bit of a cell's second byte, so the shift drops that bit:
        // 33 and 32 both give kind 16.
        for (int y = 0; y < grid->GetH(); ++y)
            for (int x = 0; x < grid->GetW(); ++x)
                if (Cell(grid, x, y)[1] >> 1 != kind)
                    return false;
        return true;
    }
    void GivePicture() {
        // The factors keep the colours within a byte: 39 * 6 = 234 and 23 * 10 = 230.
        doc->m_pPicture = WAPtr(MakePicture(40, 24, [](int x, int y) {
            return std::tuple<uint8_t, uint8_t, uint8_t>{static_cast<uint8_t>(x * 6),
                                                         static_cast<uint8_t>(y * 10), 100};
        }));
    }
};

TEST_F(SettingsTableTest, TypeOfStitchUnchangedLeavesProfileAndHistoryAlone) {
    Open();
    doc->m_params.stitchKind = 2;
    // Writes the settings before the bytes are taken, so that a later difference could only come
    // from the command.
    doc->m_params.WriteSettings();
    const QByteArray before = ProfileBytes();
    prompts.stitchKind = 2;
    Trigger(kTypeOfStitch);
    // The dialog did open, with the present kind selected; the command stopped because the answer
    // was the same.
    EXPECT_EQ(prompts.offeredKinds, std::vector<int>{2});
    EXPECT_EQ(ProfileBytes(), before);
    EXPECT_EQ(UndoDepth(*doc), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SettingsTableTest, TypeOfStitchChangedStoresWritesAndAppliesTheKind) {
    Open();
    // One stitched cell among empty ones, so the test sees both sorts of cell take the new kind.
    SetCell(doc->m_layers[0]->first, 1, 1, {2, 0, 0});
    prompts.stitchKind = 16;
    Trigger(kTypeOfStitch);
    EXPECT_EQ(doc->m_params.stitchKind, 16);
    EXPECT_EQ(ProfileInt("STITCHMETHOD"), 16);
    EXPECT_EQ(UndoDepth(*doc), 1);
    EXPECT_TRUE(LayerHasKind(0, 16));
    // The empty bit is kept.
    EXPECT_EQ(StitchedCells(doc->m_layers[0]->first), (std::set<std::pair<int, int>>{{1, 1}}));
    EXPECT_GT(answering.paletteUpdates, 0);
}

TEST_F(SettingsTableTest, TypeOfStitchCancelledDoesNothing) {
    Open();
    const QByteArray before = ProfileBytes();
    Trigger(kTypeOfStitch);
    EXPECT_EQ(ProfileBytes(), before);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(SettingsTableTest, SelectTypeAndTheStitchBarSetTheDrawingKindWithoutASnapshot) {
    Open();
    prompts.stitchKind = 7;
    // Differs from the answer 7, so the offered kind and the stored one can be told apart.
    doc->m_params.drawStitch = 4;
    std::vector<int> shownInPalette;
    commands->SetStitchPaletteCurrent([&](int kind) { shownInPalette.push_back(kind); });
    Trigger(kSelectType);
    // Checked before the stitch bar is used, so this covers the palette callback for the dialog's
    // choice only.
    EXPECT_EQ(shownInPalette, std::vector<int>{7});
    EXPECT_EQ(prompts.offeredKinds, std::vector<int>{4});
    EXPECT_EQ(doc->m_params.drawStitch, 7);
    EXPECT_EQ(ProfileInt("DRAWSTITCH"), 7);
    // A bar id carries its kind itself: the scripted dialog answer is still 7, yet 9 is stored.
    Trigger(33150);
    EXPECT_EQ(doc->m_params.drawStitch, 9);
    EXPECT_EQ(ProfileInt("DRAWSTITCH"), 9);
    Trigger(kStitchBarFirst);
    EXPECT_EQ(doc->m_params.drawStitch, 0);
    Trigger(kStitchBarLast);
    EXPECT_EQ(doc->m_params.drawStitch, 24);
    // One update for each of the four triggers.
    EXPECT_EQ(answering.currentColorUpdates, 4);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

// The size dialog's cases: picture or not, edited chart or not, picture or chart display.
TEST_F(SettingsTableTest, SizeBranches) {
    struct Case {
        const char *name;
        bool picture;
        bool edited;
        int displayMode;
        std::optional<CanvasSizeAnswer> answer;
        bool snapshot;    // a snapshot pushed
        QSize chartAfter; // empty: no chart
    };
    const std::array<int, 4> margins{1, 1, 1, 1};
    // The "unchanged" row answers with other margins, 5 instead of 1, and still expects no
    // snapshot: without a picture, margins do not count as a change. The last row changes one
    // margin with a picture present, and that alone is enough for a snapshot.
    const Case cases[] = {
        {"cancelled", false, false, DISPLAY_STITCHES, std::nullopt, false, {20, 12}},
        {"unchanged",
         false,
         false,
         DISPLAY_STITCHES,
         CanvasSizeAnswer{20, 12, {5, 5, 5, 5}},
         false,
         {20, 12}},
        {"no picture: re-laid",
         false,
         false,
         DISPLAY_STITCHES,
         CanvasSizeAnswer{30, 10, margins},
         true,
         {30, 10}},
        {"edited chart: re-laid",
         true,
         true,
         DISPLAY_STITCHES,
         CanvasSizeAnswer{24, 16, margins},
         true,
         {24, 16}},
        {"never edited, chart mode: reconverted",
         true,
         false,
         DISPLAY_SYMBOLS,
         CanvasSizeAnswer{24, 16, margins},
         true,
         {24, 16}},
        {"never edited, picture mode: chart gone", true, false, DISPLAY_PICTURE,
         CanvasSizeAnswer{24, 16, margins}, true, QSize(0, 0)},
        {"margins only, with a picture",
         true,
         false,
         DISPLAY_SYMBOLS,
         CanvasSizeAnswer{20, 12, {2, 1, 1, 1}},
         true,
         {20, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opens again for each row, so the undo depth below counts this row's command alone.
        Open();
        // The stored size must match the opened chart, or an answer of 20 by 12 would count as a
        // change.
        doc->m_params.canvasWidth = kColumns;
        doc->m_params.canvasHeight = kRows;
        doc->m_params.margins = margins;
        if (c.picture)
            GivePicture();
        doc->m_bChartEdited = c.edited;
        doc->m_nDisplayMode = c.displayMode;
        prompts.canvasSize = c.answer;
        Trigger(kChartSize);
        EXPECT_EQ(UndoDepth(*doc), c.snapshot ? 1 : 0);
        EXPECT_EQ(doc->ChartRect().size(), c.chartAfter);
        // QSize(0, 0) is empty, which marks the row where the chart is dropped; its layers must go
        // with it.
        if (c.chartAfter.isEmpty()) {
            EXPECT_EQ(doc->GetLayerCount(), 0);
        }
        // Rows with a snapshot all have an answer, so reading through the optional is valid here.
        if (c.snapshot) {
            EXPECT_EQ(doc->m_params.canvasWidth, c.answer->width);
            EXPECT_EQ(ProfileInt("HORZSIZE"), c.answer->width);
            EXPECT_EQ(ProfileInt("VERTSIZE"), c.answer->height);
            EXPECT_FALSE(doc->m_bKeepProportions);
            // The answer's margins are taken over only when there is a picture for them to apply
            // to.
            EXPECT_EQ(doc->m_params.margins, c.picture ? c.answer->margins : margins);
        }
    }
}

TEST_F(SettingsTableTest, SizeOffersPictureProportionsOnlyBeforeTheChartIsEdited) {
    Open();
    doc->m_params.fabricAcross = 1000;
    doc->m_params.fabricDown = 500; // cells 16 wide, 32 high
    App().Options().rulersUnits = 2;
    GivePicture();
    Trigger(kChartSize);
    EXPECT_TRUE(prompts.sizeRequest.hasPicture);
    // Each picture side is multiplied by the other side's cell size, which makes up for cells that
    // are not square. The result is 1280 by 384; that many cells of 16 by 32 measure 20480 by
    // 12288, which is 5 to 3 like the 40 by 24 picture.
    EXPECT_EQ(prompts.sizeRequest.propWidth, 40 * 32);
    EXPECT_EQ(prompts.sizeRequest.propHeight, 24 * 16);
    // The ruler option 2 reaches the dialog as 1.
    EXPECT_EQ(prompts.sizeRequest.units, 1);
    EXPECT_EQ(prompts.sizeRequest.margins, doc->m_params.margins);
    // An edited chart no longer follows its picture, so the second request falls back to the
    // canvas size and zero margins.
    doc->m_bChartEdited = 1;
    Trigger(kChartSize);
    EXPECT_FALSE(prompts.sizeRequest.hasPicture);
    EXPECT_EQ(prompts.sizeRequest.propWidth, doc->m_params.canvasWidth);
    EXPECT_EQ(prompts.sizeRequest.margins, (std::array<int, 4>{}));
}

TEST_F(SettingsTableTest, CanvasChanges) {
    struct Case {
        const char *name;
        std::function<void(CanvasRequest &)> change;
        bool snapshot;
        int layouts; // view layout updates
    };
    // Every change is made relative to the current value, so it differs whatever the defaults are:
    // flipping bit 0x40 stays within a byte, and adding one modulo 6 yields another kind from 0 to
    // 5.
    const Case cases[] = {
        {"unchanged", [](CanvasRequest &) {}, false, 0},
        {"units only", [](CanvasRequest &r) { r.units = 1 - r.units; }, false, 0},
        {"colour only: redraw without a layout change", [](CanvasRequest &r) { r.color[1] ^= 0x40; }, true,
         0},
        {"kind", [](CanvasRequest &r) { r.kind = (r.kind + 1) % 6; }, true, 0},
        {"count: layout", [](CanvasRequest &r) { r.vertRes += 100; }, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        FakeChartFrame frame;
        doc->m_pFrame = &frame;
        // Starts as a copy of the present settings, so a row that changes nothing hands back an
        // equal answer.
        CanvasRequest answer{doc->m_params.canvasKind, App().Options().prefUnits, doc->m_params.fabricAcross,
                             doc->m_params.fabricDown, doc->m_params.canvasColor};
        c.change(answer);
        prompts.canvas = answer;
        // Opening may already have updated views, so the count is compared with this starting
        // value.
        const int viewUpdates = answering.viewUpdates;
        Trigger(kCanvasSettings);
        // The frame lives on this iteration's stack; the document must let go of it before it is
        // destroyed.
        doc->m_pFrame = nullptr;
        EXPECT_EQ(UndoDepth(*doc), c.snapshot ? 1 : 0);
        EXPECT_EQ(frame.layouts, c.layouts);
        if (!c.snapshot)
            continue;
        EXPECT_EQ(doc->m_params.canvasColor, answer.color);
        EXPECT_EQ(doc->m_params.canvasKind, answer.kind);
        EXPECT_EQ(ProfileInt("VERTRES"), answer.vertRes);
        EXPECT_EQ(ProfileInt("UGG"), answer.color[1]);
        // Without a new layout, the redraw has to be asked for through a view update.
        if (c.layouts == 0) {
            EXPECT_GT(answering.viewUpdates, viewUpdates);
        }
    }
}

TEST_F(SettingsTableTest, SymbolDialogNeverMarksSymbolsFrom250Up) {
    Open();
    // The values lie on both sides of the limit: 249 is the last that gets a flag and 250 the
    // first that does not. -1 must be skipped too, as it is no valid index.
    const int symbols[] = {0, 249, 250, 255, -1};
    doc->m_params.flosses.resize(std::size(symbols));
    for (size_t i = 0; i < std::size(symbols); ++i)
        doc->m_params.flosses[i].symbol = symbols[i];
    // Floss 1 holds symbol 249, which the dialog should be given as the present one.
    doc->m_params.currentFloss = 1;
    Trigger(kChangeSymbol);
    std::array<int, SymbolRequest::kFlagCount> expected{};
    expected[0] = expected[249] = 1;
    EXPECT_EQ(prompts.symbolRequest.usedFlags, expected);
    EXPECT_EQ(prompts.symbolRequest.presentSymbol, 249);
    EXPECT_EQ(prompts.symbolRequest.editedFloss, 1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SettingsTableTest, SymbolChangeMarksTheProjectModifiedWithoutASnapshot) {
    Open();
    // Symbols are on display, so a changed symbol must lead to a view update.
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    doc->m_params.currentFloss = 2;
    prompts.symbolFor = 77;
    const int viewUpdates = answering.viewUpdates;
    Trigger(kChangeSymbol);
    EXPECT_EQ(doc->m_params.flosses[2].symbol, 77);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(UndoDepth(*doc), 0);
    EXPECT_GT(answering.viewUpdates, viewUpdates);
    EXPECT_EQ(answering.currentColorUpdates, 1);
}

TEST_F(SettingsTableTest, SortSymbolsMarksTheProjectModifiedWithoutASnapshot) {
    Open();
    // Gives every floss a symbol of its own, equal to its index, before the first two are
    // replaced.
    for (size_t i = 0; i < doc->m_params.flosses.size(); ++i)
        doc->m_params.flosses[i].symbol = static_cast<int>(i);
    doc->m_params.flosses[0] = CFlossColor{"B", {}, "White", 1, 0, 255, 255, 255};
    doc->m_params.flosses[1] = CFlossColor{"B", {}, "Black", 2, 1, 0, 0, 0};
    Trigger(kSortSymbols);
    // Asks only that white loses symbol 0, not which symbol it gets, so the exact sort order is
    // not fixed here.
    EXPECT_NE(doc->m_params.flosses[0].symbol, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(SettingsTableTest, SelectColorAppliesTheDialogsParameters) {
    Open();
    // Differs from the 1 that the cancelled case below finds, so storing the choice is visible.
    prompts.chosenListView = 0;
    // Stands in for the user's work in the dialog: adds a floss at the end and makes it current,
    // so the new index equals the old count.
    prompts.selectColor = [](CStitchParams &params) {
        params.flosses.push_back(CFlossColor{"B", {}, "Added", 9, 40, 1, 2, 3});
        params.currentFloss = params.FlossCount() - 1;
    };
    const int count = doc->m_params.FlossCount();
    Trigger(kSelectColor);
    EXPECT_EQ(doc->m_params.FlossCount(), count + 1);
    EXPECT_EQ(doc->m_params.currentFloss, count);
    EXPECT_EQ(ProfileInt("CURCOLOR"), count);
    EXPECT_EQ(App().Options().colorsSelectionListView, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(SettingsTableTest, SelectColorCancelledChangesNothing) {
    Open();
    // A full copy, so a change to any compared parameter would show, not just one to the colours.
    const CStitchParams before = doc->m_params;
    Trigger(kSelectColor);
    EXPECT_TRUE(doc->m_params == before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(App().Options().colorsSelectionListView, 1);
}

} // namespace
} // namespace lacewyn
