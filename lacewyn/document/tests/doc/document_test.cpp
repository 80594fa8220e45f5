/*
 * Checks the chart document's own state: what a new document holds, what a copy takes along, what
 * DeleteContents clears, and how the current layer, current floss and auto-save answer. The tests
 * set public members directly, call the method in question and compare the members afterwards.
 * Dialogs, save requests and palette calls end up in the fixture's ui object. Its counters and
 * lists are not reset within a test, so an expected count also covers the calls made earlier in
 * the same test. The two plain TEST cases do without the DocTest fixture.
 */
#include "doc_fixtures.h"
#include <lacewyn/command_ids.h>

#include <QDir>

namespace lacewyn {
namespace {

using namespace testing_support;

class DocumentTest : public DocTest {};

TEST_F(DocumentTest, NewDocumentHoldsTheListedDefaults) {
    CLacewyn40Doc doc;
    EXPECT_FALSE(doc.m_pPicture);
    EXPECT_FALSE(doc.m_pStitchImage);
    EXPECT_TRUE(doc.m_layers.empty());
    EXPECT_EQ(doc.m_nEditedLayer, -1);
    EXPECT_EQ(doc.m_pEditedLayer, nullptr);
    EXPECT_EQ(doc.m_bKeepProportions, 1);
    EXPECT_EQ(doc.m_nDisplayMode, DISPLAY_PICTURE);
    EXPECT_EQ(doc.m_nTool, 0);
    EXPECT_EQ(doc.m_bChartEdited, 0);
    EXPECT_EQ(doc.m_selection, nullptr);
    EXPECT_EQ(doc.m_print.printPage, 1);
    EXPECT_EQ(doc.m_print.headerPage, 1);
    EXPECT_EQ(doc.m_print.onePage, 0);
    EXPECT_EQ(doc.m_params.brandPath, t.app.Folders().brand + "Basic.dat");
    EXPECT_FALSE(doc.IsModified());
    // Each block starts with the header of a 16 x 16 bitmap at 8 bits a pixel, hence 16 * 16 = 256
    // bytes of pixels and a full table of 256 colours. The header is copied out with memcpy
    // because the block is read as raw bytes.
    for (const auto &block : doc.m_cellInfos) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, block->data(), sizeof header);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 16);
        EXPECT_EQ(header.biHeight, 16);
        EXPECT_EQ(header.biBitCount, 8);
        EXPECT_EQ(header.biSizeImage, 256u);
        EXPECT_EQ(header.biClrUsed, 256u);
    }
}

TEST(Document, WithoutAnyBrandFileConstructsWithTheDefaultColours) {
    ChartTestApp t;
    // The folder has to go after the test app exists, which supplies its path, and before the
    // document is constructed, which is when the brand file is looked for.
    QDir(t.app.Folders().brand).removeRecursively();
    CLacewyn40Doc doc;
    EXPECT_TRUE(doc.m_params.brandPath.isEmpty());
    EXPECT_EQ(doc.m_params.FlossCount(), 36);
    const CLacewyn40Doc snapshot(doc);
    EXPECT_EQ(snapshot.m_params.FlossCount(), 36);
}

TEST_F(DocumentTest, SnapshotCopiesTheChartAndSharesItsPages) {
    auto doc = NewChart(500, 500);
    // Four layers join the chart's first one, with positions and scales that differ, so a copy in
    // the wrong order would show: layer 3 sits at (3, 6) with scaleX 750.
    for (int i = 1; i < 5; ++i) {
        auto layer = std::make_unique<CLayer>(500, 500);
        layer->position = QPoint(i, 2 * i);
        layer->scaleX = 250 * i;
        layer->backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, i, i, 1, 1, nullptr));
        doc->m_layers.push_back(std::move(layer));
    }
    doc->m_pPicture = WAPtr(MakePicture(8, 4, [](int x, int y) {
        return std::array<uint8_t, 3>{uint8_t(x), uint8_t(y), 0};
    }));
    doc->m_pPicture->Release();
    doc->m_backStitches.AddUnique(std::make_unique<CBackStitch>(1, 2, 3, 4, 2, 1, &doc->m_params.flosses));
    doc->m_frenchKnots.AddKnot(std::make_unique<CFrenchKnot>(5, 6, 3, 1, &doc->m_params.flosses));
    doc->m_nDisplayMode = DISPLAY_BLOCKS;
    doc->m_nPictureOrigin = PICTURE_FROM_CLIPBOARD;
    doc->m_bChartEdited = 1;
    doc->m_strPicturePath = "picture.png";
    // The history slots are filled before the copy to show that they stay behind. An undo entry is
    // itself a copied document, so copying the slots would make every snapshot carry older
    // snapshots along.
    doc->m_undo[0] = std::make_unique<CLacewyn40Doc>(*doc);
    doc->m_pictureUndo[0] = doc->m_pPicture;
    doc->m_params.currentFloss = 3;

    const CLacewyn40Doc snapshot(*doc);
    EXPECT_EQ(snapshot.m_nDisplayMode, DISPLAY_BLOCKS);
    EXPECT_EQ(snapshot.m_nPictureOrigin, PICTURE_FROM_CLIPBOARD);
    EXPECT_EQ(snapshot.m_params, doc->m_params);
    EXPECT_EQ(snapshot.m_bChartEdited, 0);
    EXPECT_TRUE(snapshot.m_strPicturePath.isEmpty());
    for (int i = 0; i < kHistoryDepth; ++i) {
        EXPECT_FALSE(snapshot.m_undo[i]);
        EXPECT_FALSE(snapshot.m_redo[i]);
        EXPECT_FALSE(snapshot.m_pictureUndo[i]);
    }
    // Shared pages: the same row addresses until either side writes.
    auto sameRows = [](const WAPtr &a, const WAPtr &b) {
        // Two distinct image objects with equal row addresses mean that the pixels were not
        // duplicated. Rows 0 and 499 are the two ends of the 500-row grid.
        return a.get() != b.get() && a->GetReadAccess()->GetReadRow(0) == b->GetReadAccess()->GetReadRow(0) &&
               a->GetReadAccess()->GetReadRow(499) == b->GetReadAccess()->GetReadRow(499);
    };
    EXPECT_TRUE(sameRows(snapshot.m_pStitchImage, doc->m_pStitchImage));
    EXPECT_TRUE(sameRows(snapshot.m_pSecondPlane, doc->m_pSecondPlane));
    ASSERT_EQ(snapshot.GetLayerCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(sameRows(snapshot.m_layers[i]->first, doc->m_layers[i]->first));
        EXPECT_TRUE(sameRows(snapshot.m_layers[i]->second, doc->m_layers[i]->second));
        EXPECT_EQ(snapshot.m_layers[i]->position, doc->m_layers[i]->position);
        EXPECT_EQ(snapshot.m_layers[i]->scaleX, doc->m_layers[i]->scaleX);
    }
    // This stitch was created with a null floss pointer, yet the copy points at the snapshot's own
    // flosses. A pointer into the source's parameters would dangle once the source document is
    // destroyed.
    EXPECT_EQ(snapshot.m_layers[3]->backStitches.At(0).flosses, &snapshot.m_params.flosses);
    ASSERT_EQ(snapshot.m_backStitches.GetSize(), 1);
    EXPECT_EQ(snapshot.m_backStitches.At(0).x2, 3);
    EXPECT_EQ(snapshot.m_backStitches.At(0).flosses, &snapshot.m_params.flosses);
    ASSERT_EQ(snapshot.m_frenchKnots.GetSize(), 1);
    EXPECT_EQ(snapshot.m_frenchKnots.At(0).floss, 3);

    // Writing the snapshot leaves the source alone.
    SetCell(snapshot.m_layers[0]->first, 0, 0, {7, 0, 0});
    EXPECT_EQ(Cell(doc->m_layers[0]->first, 0, 0), (std::array<uint8_t, 3>{0, kEmptyBit, 0}));
}

TEST_F(DocumentTest, SnapshotReadsNoSettings) {
    auto doc = NewChart(4, 4);
    doc->m_params.fabricAcross = 300;
    // The setting is changed after the document was built, so a copy that went back to the
    // settings could pick up 999 instead of the 300 held in the source.
    t.app.Settings().WriteProfileInt("SETTINGS", "HORZRES", 999);
    const CLacewyn40Doc snapshot(*doc);
    EXPECT_EQ(snapshot.m_params.fabricAcross, 300);
}

TEST_F(DocumentTest, DeleteContentsEmptiesTheDocumentButKeepsItsParameters) {
    auto doc = NewChart(4, 4);
    // Three members refer to the same image here, so clearing has to drop each reference on its
    // own.
    doc->m_pPicture = doc->m_pStitchImage;
    doc->m_pEditedPicture = doc->m_pStitchImage;
    doc->m_bPictureEditing = 1;
    VXRect rect{0, 0, 2, 2};
    doc->m_selection = CreateRectFrg(&rect, 0);
    doc->m_backStitches.AddUnique(std::make_unique<CBackStitch>(1, 2, 3, 4, 0, 1, nullptr));
    doc->m_frenchKnots.AddKnot(std::make_unique<CFrenchKnot>(1, 1, 0, 1, nullptr));
    doc->m_undo[0] = std::make_unique<CLacewyn40Doc>(*doc);
    doc->m_pictureRedo[9] = doc->m_pPicture;
    doc->m_bKeepProportions = 0;
    doc->m_bChartEdited = 1;
    doc->m_params.currentFloss = 2;
    doc->m_strPicturePath = "kept.png";

    doc->DeleteContents();
    EXPECT_FALSE(doc->m_pPicture);
    EXPECT_FALSE(doc->m_pEditedPicture);
    EXPECT_EQ(doc->m_bPictureEditing, 0);
    EXPECT_FALSE(doc->m_pStitchImage);
    EXPECT_FALSE(doc->m_pSecondPlane);
    EXPECT_EQ(doc->m_selection, nullptr);
    EXPECT_TRUE(doc->m_layers.empty());
    EXPECT_TRUE(doc->m_backStitches.IsEmpty());
    EXPECT_TRUE(doc->m_frenchKnots.IsEmpty());
    EXPECT_FALSE(doc->m_undo[0]);
    EXPECT_FALSE(doc->m_pictureRedo[9]);
    EXPECT_EQ(doc->m_bKeepProportions, 1);
    EXPECT_EQ(doc->m_bChartEdited, 0);
    EXPECT_EQ(doc->m_params.currentFloss, 2);
    // An emptied document does not return to the state of a new one in every respect: a new one
    // starts in DISPLAY_PICTURE, this one ends in DISPLAY_STITCHES and keeps its floss index and
    // picture path.
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
    EXPECT_EQ(doc->m_strPicturePath, "kept.png");
    EXPECT_EQ(ui.paletteHides, 1);
    EXPECT_EQ(ui.rulerHides, 1);
}

TEST_F(DocumentTest, CurrentLayerIsTheFirstFlaggedOne) {
    CLacewyn40Doc empty;
    EXPECT_EQ(empty.GetCurrentLayer(), nullptr);
    EXPECT_EQ(empty.GetCurrentLayerIndex(), -1);
    EXPECT_EQ(empty.GetCurrentLayerGrid(), nullptr);
    EXPECT_EQ(empty.GetCurrentLayerSecondGrid(), nullptr);
    // An index without a layer is ignored. The counters checked further down stay at 1 after the
    // later valid call, so this one refreshes neither the palette nor the views.
    empty.SetCurrentLayer(0);
    EXPECT_EQ(empty.GetCurrentLayer(), nullptr);

    auto doc = NewChart(4, 4);
    for (int i = 0; i < 2; ++i)
        doc->m_layers.push_back(std::make_unique<CLayer>(2, 2));
    // Two layers are flagged at once to show that the search runs from the bottom and stops at the
    // first hit, index 1. SetCurrentLayer then restores the rule of a single flagged layer.
    doc->m_layers[0]->current = 0;
    doc->m_layers[1]->current = 1;
    doc->m_layers[2]->current = 1;
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 1);
    EXPECT_EQ(doc->GetCurrentLayerGrid(), doc->m_layers[1]->first.get());
    EXPECT_EQ(doc->GetCurrentLayerSecondGrid(), doc->m_layers[1]->second.get());

    doc->SetCurrentLayer(2);
    EXPECT_EQ(doc->m_layers[0]->current, 0);
    EXPECT_EQ(doc->m_layers[1]->current, 0);
    EXPECT_EQ(doc->m_layers[2]->current, 1);
    EXPECT_EQ(doc->GetCurrentLayer(), doc->m_layers[2].get());
    EXPECT_EQ(ui.layerPaletteRefreshes, 1);
    EXPECT_EQ(ui.viewUpdates, 1);
    EXPECT_EQ(doc->m_layers[2]->thumbnailExtent, QSize(60, 60));

    doc->RemoveAllLayers();
    EXPECT_EQ(doc->GetCurrentLayer(), nullptr);
}

TEST_F(DocumentTest, CurrentColourResetsAnIndexPastTheFlosses) {
    CLacewyn40Doc doc;
    doc.m_params.flosses.assign(3, CFlossColor{});
    doc.m_params.flosses[0].red = 10;
    doc.m_params.flosses[0].green = 20;
    doc.m_params.flosses[0].blue = 30;
    doc.m_params.flosses[0].symbol = 7;
    doc.m_params.flosses[2].red = 1;
    doc.m_params.currentFloss = 2;
    EXPECT_EQ(doc.GetCurrentColorRGB(), 1u);
    doc.m_params.currentFloss = 3;
    // The colour is packed with red in the low byte, then green, then blue. Index 3 is one past
    // the three flosses, so the getter falls back to floss 0 and also writes 0 into currentFloss;
    // GetCurrentSymbol does the same below.
    EXPECT_EQ(doc.GetCurrentColorRGB(), 10u | 20u << 8 | 30u << 16);
    EXPECT_EQ(doc.m_params.currentFloss, 0);
    doc.m_params.currentFloss = 3;
    EXPECT_EQ(doc.GetCurrentSymbol(), 7);
    doc.m_params.drawStitch = 12;
    EXPECT_EQ(doc.GetCurrentStitchKind(), 12);
}

TEST_F(DocumentTest, ReconvertAsksOnlyAfterTheChartWasEdited) {
    auto doc = NewChart(2, 2);
    EXPECT_EQ(doc->ConfirmReconvert(), 1);
    EXPECT_TRUE(ui.messages.empty());
    // The mode mirrors the question: 1 while the chart is unedited and can be reconverted without
    // asking, 2 once an edit would be lost.
    EXPECT_EQ(doc->GetCanvasChangeMode(), 1);
    doc->m_bChartEdited = 1;
    EXPECT_EQ(doc->GetCanvasChangeMode(), 2);
    ui.answer = IDNO;
    EXPECT_EQ(doc->ConfirmReconvert(), 0);
    ui.answer = IDYES;
    EXPECT_EQ(doc->ConfirmReconvert(), 1);
    EXPECT_EQ(ui.messages, (std::vector<int>{IDS_RECONVERT_WARNING, IDS_RECONVERT_WARNING}));
    // The low four bits of a message box style select the buttons; masking them out of the style
    // leaves any icon flags aside.
    EXPECT_EQ(ui.styles[0] & 0xF, MB_YESNO);
}

TEST_F(DocumentTest, AutoSave) {
    auto doc = NewChart(2, 2);
    doc->AutoSave();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.saved.isEmpty());
    EXPECT_TRUE(ui.commands.empty());

    // The flag is set once for both calls that follow. Without a path the document tells the user
    // and sends the save command, and it stays modified, so the next call still has something to
    // save.
    doc->SetModifiedFlag();
    doc->AutoSave();
    EXPECT_EQ(ui.messages, std::vector<int>{IDS_AUTOSAVE_NO_NAME});
    EXPECT_EQ(ui.commands, std::vector<int>{kSaveProject});
    EXPECT_TRUE(ui.saved.isEmpty());

    doc->SetPathName("/tmp/chart.cse");
    doc->AutoSave();
    EXPECT_EQ(ui.saved, QStringList{"/tmp/chart.cse"});
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DocumentTest, FailedAutoSaveKeepsTheChangesAndSaysSoOnce) {
    auto doc = NewChart(2, 2);
    doc->SetPathName("/tmp/chart.cse");
    doc->SetModifiedFlag();
    ui.saveSucceeds = false;
    doc->AutoSave();
    doc->AutoSave();
    EXPECT_EQ(ui.saved.size(), 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(t.app.StatusTexts().size(), 1);
    ui.saveSucceeds = true;
    // A successful save reopens the way for a new message but gives none itself. The fake does not
    // clear the modified flag and neither does AutoSave, so the last call tries again and reports
    // its failure.
    doc->AutoSave();
    EXPECT_EQ(t.app.StatusTexts().size(), 1);
    ui.saveSucceeds = false;
    doc->AutoSave();
    EXPECT_EQ(t.app.StatusTexts().size(), 2); // a new failure after a success is told again
}

TEST_F(DocumentTest, DragUpdateGoesToTheView) {
    auto doc = NewChart(2, 2);
    FakeView view;
    // The fixture's ui has no first view unless a test sets one, so the update can reach this view
    // only through the argument.
    doc->UpdateViewDuringDrag(view);
    EXPECT_EQ(view.dragUpdates, 1);
}

// Without a user to ask, the quiet implementation picks the answer that changes nothing: No where
// there is a No, Cancel for OK/Cancel, and OK where it is the sole button. Saving reports failure,
// so a caller does not take the document as stored.
TEST(QuietDocumentUi, AnswersNoOrOk) {
    QuietDocumentUi &ui = QuietDocumentUi::Instance();
    EXPECT_EQ(ui.MessageBoxId(1, MB_YESNO), IDNO);
    EXPECT_EQ(ui.MessageBoxId(1, MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(ui.MessageBoxText("x", MB_OK), IDOK);
    EXPECT_EQ(ui.StandardMessageBoxId(1, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ui.FirstView(), nullptr);
    EXPECT_FALSE(ui.SaveDocument("x"));
}

} // namespace
} // namespace lacewyn
