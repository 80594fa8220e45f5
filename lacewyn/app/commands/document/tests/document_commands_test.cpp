/*
 * Tests the document commands by running them by id and checking the document, the undo depth and
 * the state that Update reports. A fake user interface supplies the answers that a colour dialog
 * or pop-up menu would give, so no test waits for input. Most tests call DocumentCommands
 * directly; the last two go through a CommandTable with a rule book, which adds the enabled check
 * before a command runs. Each test calls Open first, because the command object is created there.
 */
#include "view_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/accelerator_table.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/commands/state/document_rule_book.h>

#include <QMenu>
#include <lacewyn/render/tools/edit_tool.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace document_commands;

// Answers the colour dialog and the pop-up menus as the test sets them.
class AnsweringUi : public FakeDocumentUi {
public:
    // An unset colour plays a cancelled dialog: the call returns false and leaves *chosen alone.
    bool ChooseColor(uint32_t initial, uint32_t *chosen) override {
        offered = initial;
        if (colour)
            *chosen = *colour;
        return colour.has_value();
    }
    // Records which menu was asked for and answers at once; the default of 0 stands for a menu
    // closed without a choice.
    int TrackContextMenu(int menuId, QPoint) override {
        menus.push_back(menuId);
        return menuAnswer;
    }
    std::optional<uint32_t> colour;
    uint32_t offered = 0;
    int menuAnswer = 0;
    std::vector<int> menus;
};

class DocumentCommandsTest : public ChartViewTest {
protected:
    // The base Open comes first because the lines after it use the document, view and tools. The
    // answering interface then takes over from the one the base fixture uses, and the cursor
    // position is fixed so that commands do not depend on the real mouse.
    void Open(bool baseOnly = false) {
        ChartViewTest::Open(1000, baseOnly);
        doc->SetUi(&answering);
        answering.view = view.get();
        commands = std::make_unique<DocumentCommands>(*doc, *tools);
        commands->SetActiveView(view.get());
        commands->SetCursorPosition([] { return QPoint(5, 5); });
    }
    std::set<std::pair<int, int>> Cells(int layer) { return StitchedCells(doc->m_layers[layer]->first); }

    AnsweringUi answering;
    // Declared after answering, so it is destroyed first, and both go before the inherited fixture
    // members.
    std::unique_ptr<DocumentCommands> commands;
};

TEST_F(DocumentCommandsTest, ToolCommandsToggle) {
    Open();
    int resets = 0;
    commands->SetSelectShapeReset([&] { ++resets; });
    EXPECT_TRUE(commands->Run(kPen));
    EXPECT_EQ(doc->m_nTool, TOOL_PEN);
    EXPECT_EQ(commands->Update(kPen), (DocumentCommandState{true, true}));
    // Running the command of the tool already in use switches back to the move tool.
    commands->Run(kPen);
    EXPECT_EQ(doc->m_nTool, TOOL_MOVE);
    commands->Run(kFrenchKnot);
    EXPECT_EQ(doc->m_nTool, TOOL_FRENCH_KNOT);
    commands->Run(kBackstitchEraser);
    EXPECT_EQ(doc->m_nTool, TOOL_BACKSTITCH_ERASER);
    // One reset for each of the four tool commands above, including the one that switched the pen
    // off.
    EXPECT_EQ(resets, 4);
    EXPECT_FALSE(commands->Run(12345));
    EXPECT_FALSE(commands->Update(12345).has_value());
}

TEST_F(DocumentCommandsTest, EscEndsTheDragAndItsFeedback) {
    Open();
    commands->Run(kRectangle); // rectangle
    Press(CellPoint({2, 2}));
    Move(CellPoint({6, 6}), Qt::LeftButton);
    // Without a visible band the checks after kEndTool would pass without proving anything.
    ASSERT_TRUE(view->Overlay().HasBand());
    commands->Run(kEndTool);
    EXPECT_TRUE(view->Overlay().IsEmpty());
    EXPECT_FALSE(view->HoldsMouse());
    EXPECT_EQ(doc->m_nTool, TOOL_MOVE);
    // The button comes up only after the tool has ended, and this late release must not draw the
    // rectangle.
    Release(CellPoint({6, 6}));
    EXPECT_TRUE(Cells(0).empty());
}

TEST_F(DocumentCommandsTest, PenWidthAndShapeSurviveAFreshSettingsRead) {
    Open();
    // The width commands have consecutive ids, so kPenWidth1 + 3 selects width 4.
    commands->Run(kPenWidth1 + 3);
    commands->Run(kPenSquare);
    EXPECT_EQ(doc->m_params.penWidth, 4);
    EXPECT_EQ(commands->Update(kPenWidth1 + 3), (DocumentCommandState{true, true}));
    EXPECT_EQ(commands->Update(kPenRound), (DocumentCommandState{true, false}));
    // A second parameter object, built from scratch, must see the values that the commands stored.
    const CStitchParams fresh(BrandSearch::Optional);
    EXPECT_EQ(fresh.penWidth, 4);
    EXPECT_EQ(fresh.penShape, 0);
    // The pop-up menu's choice arrives as its own command.
    answering.menuAnswer = kPenWidth10;
    commands->Run(kPenSizeMenu);
    EXPECT_EQ(answering.menus, std::vector<int>{IDR_PEN_SIZE_MENU});
    EXPECT_EQ(doc->m_params.penWidth, 10);
}

TEST_F(DocumentCommandsTest, SelectionCommands) {
    Open();
    EXPECT_FALSE(commands->Update(kSelectInvert)->enabled);
    commands->Run(kSelectAll);
    ASSERT_NE(doc->m_selection, nullptr);
    EXPECT_TRUE(IsFrgInverted(doc->m_selection));
    commands->Run(kSelectInvert);
    // Inverting a full selection leaves an empty fragment that is no longer inverted. That differs
    // from having no selection, which kSelectNone below shows as a null pointer.
    EXPECT_EQ(GetFragmentType(doc->m_selection), FRG_EMPTY);
    EXPECT_FALSE(IsFrgInverted(doc->m_selection));
    commands->Run(kSelectNone);
    EXPECT_EQ(doc->m_selection, nullptr);
    EXPECT_FALSE(commands->Update(kClearSelection)->enabled);
}

TEST_F(DocumentCommandsTest, ClearSelectionWithoutOneShowsTheMessage) {
    Open();
    SetCell(doc->m_layers[0]->first, 1, 1, {1, 0, 0});
    // Run does not consult the state from Update: clearing is reported as disabled without a
    // selection, yet it runs here and answers with a message. The cell and the undo history must
    // stay as they were.
    commands->Run(kClearSelection);
    EXPECT_EQ(answering.messages, std::vector<int>{IDS_SELECT_REGION_FIRST});
    EXPECT_EQ(UndoDepth(*doc), 0);
    EXPECT_EQ(Cells(0).size(), 1u);
    // With everything selected the current layer is cleared.
    commands->Run(kSelectAll);
    commands->Run(kClearSelection);
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, FillWithoutSelectionFillsTheCurrentLayer) {
    Open();
    doc->m_params.drawStitch = 3;
    commands->Run(kFillSelection);
    EXPECT_EQ(Cells(0).size(), size_t(kColumns * kRows));
    // The chosen stitch sits one bit up in the second byte, so drawStitch 3 is stored as 3 << 1 =
    // 6.
    EXPECT_EQ(Cell(doc->m_layers[0]->first, 7, 7), (std::array<uint8_t, 3>{2, 3 << 1, 0}));
    EXPECT_EQ(Cells(1).size(), 1u); // other layers untouched
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, FlattenKeepsOnlyTheComposedImage) {
    Open();
    doc->m_layers[kTextLayer]->visible = 0;
    // The composed image has to be rebuilt after hiding the layer, or the set taken from it would
    // still hold the text layer's cell.
    doc->RebuildStitchImage();
    const auto composed = StitchedCells(doc->m_pStitchImage);
    EXPECT_TRUE(commands->Update(kFlattenImage)->enabled);
    commands->Run(kFlattenImage);
    ASSERT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(Cells(0), composed);
    EXPECT_TRUE(composed.count({10, 2})); // the scaled layer's cell
    EXPECT_FALSE(composed.count({3, 9})); // the hidden text layer's cell
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 0);
    // With a single layer left there is nothing more to flatten.
    EXPECT_FALSE(commands->Update(kFlattenImage)->enabled);
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, UndoAndRedoInBothModes) {
    Open();
    EXPECT_FALSE(commands->Update(kUndo)->enabled);
    doc->m_nTool = TOOL_PEN;
    Press(CellPoint({4, 4}));
    Release(CellPoint({4, 4}));
    ASSERT_EQ(Cells(0).size(), 1u);
    EXPECT_TRUE(commands->Update(kUndo)->enabled);
    commands->Run(kUndo);
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_TRUE(commands->Update(kRedo)->enabled);
    commands->Run(kRedo);
    EXPECT_EQ(Cells(0).size(), 1u);

    // Picture editing follows the picture's own history and leaves the chart alone.
    doc->m_bPictureEditing = 1;
    doc->m_pEditedPicture = WAPtr(MakePicture(4, 4, [](int, int) {
        return std::tuple<int, int, int>{1, 2, 3};
    }));
    // The chart history still has an entry to undo at this point, so a disabled command shows that
    // the picture's own empty history is being asked.
    EXPECT_FALSE(commands->Update(kUndo)->enabled);
    doc->PushPictureUndo();
    // Kept only to compare addresses and never dereferenced, since undo puts another picture
    // object in its place.
    const KvWA2000::WA *before = doc->m_pEditedPicture.get();
    commands->Run(kUndo);
    EXPECT_NE(doc->m_pEditedPicture.get(), before);
    EXPECT_TRUE(commands->Update(kRedo)->enabled);
    EXPECT_EQ(Cells(0).size(), 1u);
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, CanvasBackgroundAndSymbolMode) {
    Open();
    commands->Run(kCanvasBackground); // cancelled
    EXPECT_EQ(UndoDepth(*doc), 0);
    answering.colour = 0x102030;
    commands->Run(kCanvasBackground);
    // The highest byte of 0x102030 comes first in the array, giving 0x10, 0x20, 0x30.
    EXPECT_EQ(doc->m_params.canvasColor, (std::array<uint8_t, 3>{0x10, 0x20, 0x30}));
    EXPECT_EQ(UndoDepth(*doc), 1);

    doc->m_nDisplayMode = DISPLAY_STITCHES;
    // Counters are compared with these starting values because earlier steps may already have
    // raised them.
    const int updates = answering.viewUpdates, colour = answering.currentColorUpdates;
    commands->Run(kShowAsSymbols);
    EXPECT_EQ(App().Options().symbolsAsDigits, 0);
    EXPECT_EQ(answering.viewUpdates, updates); // nothing to repaint in the stitch pattern
    EXPECT_EQ(answering.currentColorUpdates, colour + 1);
    EXPECT_EQ(commands->Update(kShowAsSymbols), (DocumentCommandState{true, true}));
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    commands->Run(kShowAsDigits);
    // In the symbol display the same kind of switch does repaint the view, exactly once.
    EXPECT_EQ(answering.viewUpdates, updates + 1);
}

TEST_F(DocumentCommandsTest, DrawingToolsNeedAChartOutsidePictureEditing) {
    Open();
    EXPECT_TRUE(commands->Update(kPen)->enabled);
    doc->m_bPictureEditing = 1;
    EXPECT_FALSE(commands->Update(kPen)->enabled);
    EXPECT_FALSE(commands->Update(kChangeThread)->enabled);
    // Choosing a thread stays possible while a picture is edited, unlike changing threads in the
    // chart.
    EXPECT_TRUE(commands->Update(kThread)->enabled);
    EXPECT_FALSE(commands->Update(kPrepare)->enabled);
    EXPECT_FALSE(commands->Update(kContinueWizard)->enabled);
}

TEST_F(DocumentCommandsTest, RowsOfTheCommandTableFollowTheRules) {
    Open();
    CommandTable table;
    // The rule book reads its facts from this document alone; the other sources keep their
    // defaults.
    table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    RegisterCommands(table, commands->Registrations());
    EXPECT_TRUE(table.Run(kPen));
    EXPECT_EQ(doc->m_nTool, TOOL_PEN);
    const CommandState pen = table.State(kPen);
    EXPECT_TRUE(pen.present && pen.enabled && pen.checkable && pen.checked);
    EXPECT_FALSE(table.State(kSelectInvert).enabled);
    EXPECT_FALSE(table.Run(kSelectInvert)); // a disabled command never runs
    EXPECT_FALSE(table.State(kUndo).checkable);
    // The program's keys reach these commands.
    auto keyOf = [](int command) {
        QList<QKeyCombination> keys;
        for (const Accelerator &a : AcceleratorTable())
            if (a.command == command)
                keys.append(a.key);
        return keys;
    };
    EXPECT_EQ(keyOf(kSelectInvert), QList<QKeyCombination>{Qt::CTRL | Qt::Key_I});
    EXPECT_EQ(keyOf(kEndTool), QList<QKeyCombination>{QKeyCombination(Qt::Key_Escape)});
    EXPECT_EQ(keyOf(kUndo).size(), 2);
}

TEST_F(DocumentCommandsTest, PopupsShowTheTablesStates) {
    Open();
    CommandTable table;
    table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    RegisterCommands(table, commands->Registrations());
    commands->Run(kPenWidth1 + 2);
    const std::unique_ptr<QMenu> sizes = BuildDocumentPopup(IDR_PEN_SIZE_MENU, &table);
    ASSERT_NE(sizes, nullptr);
    // This menu has no separators, so action index 2 is the third width.
    ASSERT_EQ(sizes->actions().size(), 10);
    const QAction *third = sizes->actions()[2];
    EXPECT_EQ(third->data().toInt(), kPenWidth1 + 2);
    EXPECT_TRUE(third->isChecked());
    EXPECT_FALSE(sizes->actions()[3]->isChecked());
    const std::unique_ptr<QMenu> context = BuildDocumentPopup(211, &table);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->actions()[0]->isEnabled()); // Undo with an empty history
    // Separators count as actions: Undo is 0, Redo 1, the separator 2 and Cut 3.
    EXPECT_FALSE(context->actions()[3]->isEnabled()); // Cut has no row here
    EXPECT_EQ(context->actions().last()->text(), QStringLiteral("Backstitch Er&aser"));
    // An unknown menu id gives no menu at all, not an empty one.
    EXPECT_EQ(BuildDocumentPopup(999, &table), nullptr);
}

} // namespace
} // namespace lacewyn
