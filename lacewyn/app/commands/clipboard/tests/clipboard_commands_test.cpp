/*
 * Runs the clipboard commands by id on a small chart and checks the clipboard, the layers, the
 * undo depth and the messages afterwards. OpenWithSelection prepares the usual start: a stitched
 * block on the base layer with a smaller selection inside it, so that cells outside the selection
 * can show whether a command reached too far.
 */
#include "clipboard_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/accelerator_table.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_command_ids.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace clipboard_commands;

class ClipboardCommandsTest : public ClipboardTest {
protected:
    // The fixture's selection: 4 x 3 cells at (5, 4), every cell stitched.
    void OpenWithSelection() {
        Open();
        // The block covers columns 3 to 11 and rows 3 to 8, the selection columns 5 to 8 and rows
        // 4 to 6, leaving stitched cells on all sides of it.
        StitchBase(QRect(3, 3, 9, 6));
        Select(5, 4, 4, 3);
    }
    const CLayer &Last() const { return *doc->m_layers.back(); }
};

// Compares with bytes written straight from the document, so the copy may neither wrap nor alter
// them. The format name is spelled out because other programs look for it.
TEST_F(ClipboardCommandsTest, CopyPutsExactlyTheSelectionBlobOnTheClipboard) {
    OpenWithSelection();
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    doc->WriteSelectionAsProject(buffer);
    ASSERT_FALSE(expected.isEmpty());

    EXPECT_TRUE(commands->Run(kCopy));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("VXStitchPtrn30")});
    EXPECT_EQ(data->data(QStringLiteral("VXStitchPtrn30")), expected);
    // Copying changes nothing in the document and must not leave an undo step.
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(ClipboardCommandsTest, PasteWithTheSelectionLiesExactlyOverTheCopiedCells) {
    OpenWithSelection();
    const int layers = doc->GetLayerCount();
    commands->Run(kCopy);
    commands->Run(kPaste);
    ASSERT_EQ(doc->GetLayerCount(), layers + 1);
    // Layer indexes start at 0, so the old count is the index of the added layer, which becomes
    // current.
    EXPECT_EQ(doc->GetCurrentLayerIndex(), layers);
    EXPECT_EQ(Last().position, QPoint(5, 4));
    EXPECT_EQ(Last().scaleX, 1000);
    ASSERT_EQ(Last().GridWidth(), 4);
    ASSERT_EQ(Last().GridHeight(), 3);
    // Cell (0, 0) of the new layer must match (5, 4) of the base layer; the flosses differ between
    // neighbours, so a shift by one cell would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Cell(Last().first, x, y), Cell(doc->m_layers[0]->first, 5 + x, 4 + y)) << x << "," << y;
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(ClipboardCommandsTest, PasteWithoutASelectionCentresThePiece) {
    OpenWithSelection();
    commands->Run(kCopy);
    documentCommands->Run(kSelectNone);
    commands->Run(kPaste);
    // Half of the columns and rows left over by the 4 x 3 piece lie before it, rounded down.
    EXPECT_EQ(Last().position, QPoint((kColumns - 4) / 2, (kRows - 3) / 2));
    EXPECT_EQ(UndoDepth(*doc), 1);
}

// Scales are in thousandths, 1000 being full size. The axes shrink independently: a 40 x 6 piece
// is squeezed across but keeps its height.
TEST_F(ClipboardCommandsTest, PiecesLargerThanTheChartAreScaledDownPerAxis) {
    struct Case {
        int width, height, scaleX, scaleY;
    } const cases[] = {
        {40, 6, kColumns * 1000 / 40, 1000}, // wider than the chart
        {3, 30, 1000, kRows * 1000 / 30},    // taller
        {4, 3, 1000, 1000},                  // smaller: as it is
    };
    Open();
    for (const Case &c : cases) {
        auto source = NewChart(c.width, c.height);
        // The fragment made with 1 selects the whole source chart, so the blob has the full size
        // of the case.
        FRAGMENT all = CreateEmptyFrg(1);
        source->SetSelection(all);
        DeleteFragment(all);
        PutOnClipboard(WriteSelectionBlob(*source));
        // Without a selection the paste takes the centring path, where the piece is fitted to the
        // chart.
        documentCommands->Run(kSelectNone);
        commands->Run(kPaste);
        EXPECT_EQ(Last().scaleX, c.scaleX) << c.width << "x" << c.height;
        EXPECT_EQ(Last().scaleY, c.scaleY) << c.width << "x" << c.height;
        EXPECT_TRUE(doc->ChartRect().contains(Last().GetRect())) << c.width << "x" << c.height;
    }
}

TEST_F(ClipboardCommandsTest, PasteWithoutThePrivateFormatDoesNothing) {
    OpenWithSelection();
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("not a chart"));
    QGuiApplication::clipboard()->setMimeData(text.release());
    const int layers = doc->GetLayerCount();
    commands->Run(kPaste);
    EXPECT_EQ(doc->GetLayerCount(), layers);
    // Foreign content is ignored without a message, unlike a damaged blob in the private format.
    EXPECT_TRUE(ui.texts.isEmpty());
}

// The request for a selection comes from the document commands' ClearSelection, which Cut calls
// directly when there is none to copy.
TEST_F(ClipboardCommandsTest, CutWithoutASelectionAsksForOneAndLeavesTheClipboard) {
    Open();
    PutOnClipboard("earlier");
    commands->Run(kCut);
    EXPECT_EQ(ui.messages, std::vector<int>{document_commands::IDS_SELECT_REGION_FIRST});
    EXPECT_EQ(ClipboardBlob(), QByteArray("earlier"));
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(ClipboardCommandsTest, CutCopiesThenClearsTheSelectedCells) {
    OpenWithSelection();
    // Taken before the cut, since the cells it describes are gone afterwards.
    const QByteArray blob = WriteSelectionBlob(*doc);
    commands->Run(kCut);
    EXPECT_EQ(ClipboardBlob(), blob);
    const auto cells = StitchedCells(doc->m_layers[0]->first);
    for (int y = 4; y < 7; ++y)
        for (int x = 5; x < 9; ++x)
            EXPECT_FALSE(cells.count({x, y})) << x << "," << y;
    // The cell just left of the selection must survive.
    EXPECT_TRUE(cells.count({4, 4}));
    EXPECT_EQ(UndoDepth(*doc), 1);
}

// Copy fails on the empty blob and Cut stops there, so clearing does not run and no snapshot is
// pushed.
TEST_F(ClipboardCommandsTest, CutClearsNothingWhenNothingReachedTheClipboard) {
    OpenWithSelection();
    Select(kColumns + 2, 2, 3, 3); // wholly outside the chart: an empty blob
    PutOnClipboard("earlier");
    const auto before = StitchedCells(doc->m_layers[0]->first);
    commands->Run(kCut);
    EXPECT_EQ(ClipboardBlob(), QByteArray("earlier"));
    EXPECT_EQ(StitchedCells(doc->m_layers[0]->first), before);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

// The cut takes two snapshots, one for clearing and one for inserting. Both commands build the
// layer without going through the clipboard.
TEST_F(ClipboardCommandsTest, LayerViaCopyAndViaCut) {
    struct Case {
        int id;
        int snapshots;
        bool cleared;
    } const cases[] = {{kLayerViaCopy, 1, false}, {kLayerViaCut, 2, true}};
    for (const Case &c : cases) {
        OpenWithSelection();
        const auto selected = StitchedCells(doc->m_pStitchImage);
        PutOnClipboard("untouched");
        commands->Run(c.id);
        // The chart opens with three layers, and each round reopens it, so the count is 4 both
        // times.
        ASSERT_EQ(doc->GetLayerCount(), 4) << c.id;
        EXPECT_EQ(Last().position, QPoint(5, 4));
        EXPECT_EQ(StitchedCells(Last().first).size(), 12u);
        EXPECT_EQ(doc->m_layers[0]->first->GetW(), kColumns);
        // Cell (6, 5) lies inside the selection: still stitched in the base layer after a copy,
        // gone after a cut.
        EXPECT_EQ(StitchedCells(doc->m_layers[0]->first).count({6, 5}), c.cleared ? 0u : 1u) << c.id;
        EXPECT_EQ(UndoDepth(*doc), c.snapshots) << c.id;
        EXPECT_EQ(doc->m_bChartEdited, 1);
        // Even after the cut the composed chart looks the same, because the new layer puts the
        // removed stitches back in place.
        EXPECT_EQ(StitchedCells(doc->m_pStitchImage), selected) << "the new layer covers the cells";
        EXPECT_EQ(ClipboardBlob(), QByteArray("untouched"));
    }
}

TEST_F(ClipboardCommandsTest, LayerViaCopyWithoutASelectionDoesNothing) {
    Open();
    commands->Run(kLayerViaCopy);
    commands->Run(kLayerViaCut);
    EXPECT_EQ(doc->GetLayerCount(), 3);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

// The lists are compared in order, and the first key is the action's primary shortcut. Cut
// therefore expects Shift+Delete before Ctrl+X.
TEST_F(ClipboardCommandsTest, KeysAreTheExplicitListsOfTheAcceleratorTable) {
    Open();
    CommandTable table;
    RegisterCommands(table, commands->Registrations());
    QWidget window;
    BindAccelerators(table, window);
    const auto keys = [&](int id) { return table.FindAction(id)->shortcuts(); };
    using Keys = QList<QKeySequence>;
    EXPECT_EQ(keys(kCopy),
              (Keys{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
    EXPECT_EQ(keys(kCut),
              (Keys{QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X)}));
    EXPECT_EQ(keys(kPaste),
              (Keys{QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}));
    // The table's action runs the command.
    StitchBase(QRect(0, 0, 4, 4));
    Select(0, 0, 2, 2);
    table.FindAction(kCopy)->trigger();
    EXPECT_EQ(ClipboardBlob(), WriteSelectionBlob(*doc));
}

} // namespace
} // namespace lacewyn
