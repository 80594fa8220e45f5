#include "view_fixture.h"

#include <lacewyn/commands/accelerator_table.h>
#include <lacewyn/commands/command_table.h>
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
    bool ChooseColor(uint32_t initial, uint32_t *chosen) override {
        offered = initial;
        if (colour)
            *chosen = *colour;
        return colour.has_value();
    }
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
    std::unique_ptr<DocumentCommands> commands;
};

TEST_F(DocumentCommandsTest, ToolCommandsToggle) {
    Open();
    int resets = 0;
    commands->SetSelectShapeReset([&] { ++resets; });
    EXPECT_TRUE(commands->Run(32840));
    EXPECT_EQ(doc->m_nTool, TOOL_PEN);
    EXPECT_EQ(commands->Update(32840), (DocumentCommandState{true, true}));
    commands->Run(32840);
    EXPECT_EQ(doc->m_nTool, TOOL_MOVE);
    commands->Run(33118);
    EXPECT_EQ(doc->m_nTool, TOOL_FRENCH_KNOT);
    commands->Run(32893);
    EXPECT_EQ(doc->m_nTool, TOOL_BACKSTITCH_ERASER);
    EXPECT_EQ(resets, 4);
    EXPECT_FALSE(commands->Run(12345));
    EXPECT_FALSE(commands->Update(12345).has_value());
}

TEST_F(DocumentCommandsTest, EscEndsTheDragAndItsFeedback) {
    Open();
    commands->Run(32842); // rectangle
    Press(CellPoint({2, 2}));
    Move(CellPoint({6, 6}), Qt::LeftButton);
    ASSERT_TRUE(view->Overlay().HasBand());
    commands->Run(ID_ESC_PRESSED);
    EXPECT_TRUE(view->Overlay().IsEmpty());
    EXPECT_FALSE(view->HoldsMouse());
    EXPECT_EQ(doc->m_nTool, TOOL_MOVE);
    Release(CellPoint({6, 6}));
    EXPECT_TRUE(Cells(0).empty());
}

TEST_F(DocumentCommandsTest, PenWidthAndShapeSurviveAFreshSettingsRead) {
    Open();
    commands->Run(ID_PEN_WIDTH_1 + 3);
    commands->Run(ID_PEN_SQUARE);
    EXPECT_EQ(doc->m_params.penWidth, 4);
    EXPECT_EQ(commands->Update(ID_PEN_WIDTH_1 + 3), (DocumentCommandState{true, true}));
    EXPECT_EQ(commands->Update(ID_PEN_ROUND), (DocumentCommandState{true, false}));
    const CStitchParams fresh(BrandSearch::Optional);
    EXPECT_EQ(fresh.penWidth, 4);
    EXPECT_EQ(fresh.penShape, 0);
    // The pop-up menu's choice arrives as its own command.
    answering.menuAnswer = ID_PEN_WIDTH_10;
    commands->Run(ID_PEN_SIZE_MENU);
    EXPECT_EQ(answering.menus, std::vector<int>{IDR_PEN_SIZE_MENU});
    EXPECT_EQ(doc->m_params.penWidth, 10);
}

TEST_F(DocumentCommandsTest, SelectionCommands) {
    Open();
    EXPECT_FALSE(commands->Update(ID_SELECT_INVERT)->enabled);
    commands->Run(ID_SELECT_ALL);
    ASSERT_NE(doc->m_selection, nullptr);
    EXPECT_TRUE(IsFrgInverted(doc->m_selection));
    commands->Run(ID_SELECT_INVERT);
    EXPECT_EQ(GetFragmentType(doc->m_selection), FRG_EMPTY);
    EXPECT_FALSE(IsFrgInverted(doc->m_selection));
    commands->Run(ID_SELECT_NONE);
    EXPECT_EQ(doc->m_selection, nullptr);
    EXPECT_FALSE(commands->Update(ID_CLEAR_SELECTION)->enabled);
}

TEST_F(DocumentCommandsTest, ClearSelectionWithoutOneShowsTheMessage) {
    Open();
    SetCell(doc->m_layers[0]->first, 1, 1, {1, 0, 0});
    commands->Run(ID_CLEAR_SELECTION);
    EXPECT_EQ(answering.messages, std::vector<int>{IDS_SELECT_REGION_FIRST});
    EXPECT_EQ(UndoDepth(*doc), 0);
    EXPECT_EQ(Cells(0).size(), 1u);
    // With everything selected the current layer is cleared.
    commands->Run(ID_SELECT_ALL);
    commands->Run(ID_CLEAR_SELECTION);
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, FillWithoutSelectionFillsTheCurrentLayer) {
    Open();
    doc->m_params.drawStitch = 3;
    commands->Run(ID_FILL_SELECTION);
    EXPECT_EQ(Cells(0).size(), size_t(kColumns * kRows));
    EXPECT_EQ(Cell(doc->m_layers[0]->first, 7, 7), (std::array<uint8_t, 3>{2, 3 << 1, 0}));
    EXPECT_EQ(Cells(1).size(), 1u); // other layers untouched
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, FlattenKeepsOnlyTheComposedImage) {
    Open();
    doc->m_layers[kTextLayer]->visible = 0;
    doc->RebuildStitchImage();
    const auto composed = StitchedCells(doc->m_pStitchImage);
    EXPECT_TRUE(commands->Update(ID_FLATTEN_IMAGE)->enabled);
    commands->Run(ID_FLATTEN_IMAGE);
    ASSERT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(Cells(0), composed);
    EXPECT_TRUE(composed.count({10, 2})); // the scaled layer's cell
    EXPECT_FALSE(composed.count({3, 9})); // the hidden text layer's cell
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 0);
    EXPECT_FALSE(commands->Update(ID_FLATTEN_IMAGE)->enabled);
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, UndoAndRedoInBothModes) {
    Open();
    EXPECT_FALSE(commands->Update(ID_EDIT_UNDO)->enabled);
    doc->m_nTool = TOOL_PEN;
    Press(CellPoint({4, 4}));
    Release(CellPoint({4, 4}));
    ASSERT_EQ(Cells(0).size(), 1u);
    EXPECT_TRUE(commands->Update(ID_EDIT_UNDO)->enabled);
    commands->Run(ID_EDIT_UNDO);
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_TRUE(commands->Update(ID_EDIT_REDO)->enabled);
    commands->Run(ID_EDIT_REDO);
    EXPECT_EQ(Cells(0).size(), 1u);

    // Picture editing follows the picture's own history and leaves the chart alone.
    doc->m_bPictureEditing = 1;
    doc->m_pEditedPicture = WAPtr(MakePicture(4, 4, [](int, int) {
        return std::tuple<int, int, int>{1, 2, 3};
    }));
    EXPECT_FALSE(commands->Update(ID_EDIT_UNDO)->enabled);
    doc->PushPictureUndo();
    const KvWA2000::WA *before = doc->m_pEditedPicture.get();
    commands->Run(ID_EDIT_UNDO);
    EXPECT_NE(doc->m_pEditedPicture.get(), before);
    EXPECT_TRUE(commands->Update(ID_EDIT_REDO)->enabled);
    EXPECT_EQ(Cells(0).size(), 1u);
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(DocumentCommandsTest, CanvasBackgroundAndSymbolMode) {
    Open();
    commands->Run(ID_CANVAS_BACKGROUND); // cancelled
    EXPECT_EQ(UndoDepth(*doc), 0);
    answering.colour = 0x102030;
    commands->Run(ID_CANVAS_BACKGROUND);
    EXPECT_EQ(doc->m_params.canvasColor, (std::array<uint8_t, 3>{0x10, 0x20, 0x30}));
    EXPECT_EQ(UndoDepth(*doc), 1);

    doc->m_nDisplayMode = DISPLAY_STITCHES;
    const int updates = answering.viewUpdates, colour = answering.currentColorUpdates;
    commands->Run(ID_AS_SYMBOLS);
    EXPECT_EQ(App().Options().symbolsAsDigits, 0);
    EXPECT_EQ(answering.viewUpdates, updates); // nothing to repaint in the stitch pattern
    EXPECT_EQ(answering.currentColorUpdates, colour + 1);
    EXPECT_EQ(commands->Update(ID_AS_SYMBOLS), (DocumentCommandState{true, true}));
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    commands->Run(ID_AS_DIGITS);
    EXPECT_EQ(answering.viewUpdates, updates + 1);
}

TEST_F(DocumentCommandsTest, DrawingToolsNeedAChartOutsidePictureEditing) {
    Open();
    EXPECT_TRUE(commands->Update(32840)->enabled);
    doc->m_bPictureEditing = 1;
    EXPECT_FALSE(commands->Update(32840)->enabled);
    EXPECT_FALSE(commands->Update(32888)->enabled);
    EXPECT_TRUE(commands->Update(32897)->enabled);
    EXPECT_FALSE(commands->Update(ID_PREPARE)->enabled);
    EXPECT_FALSE(commands->Update(ID_CONTINUE_WIZARD)->enabled);
}

TEST_F(DocumentCommandsTest, RowsOfTheCommandTableFollowTheRules) {
    Open();
    CommandTable table;
    table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    RegisterDocumentCommands(table, *commands);
    EXPECT_TRUE(table.Run(32840));
    EXPECT_EQ(doc->m_nTool, TOOL_PEN);
    const CommandState pen = table.State(32840);
    EXPECT_TRUE(pen.present && pen.enabled && pen.checkable && pen.checked);
    EXPECT_FALSE(table.State(ID_SELECT_INVERT).enabled);
    EXPECT_FALSE(table.Run(ID_SELECT_INVERT)); // a disabled command never runs
    EXPECT_FALSE(table.State(ID_EDIT_UNDO).checkable);
    // The program's keys reach these commands.
    auto keyOf = [](int command) {
        QList<QKeyCombination> keys;
        for (const Accelerator &a : AcceleratorTable())
            if (a.command == command)
                keys.append(a.key);
        return keys;
    };
    EXPECT_EQ(keyOf(ID_SELECT_INVERT), QList<QKeyCombination>{Qt::CTRL | Qt::Key_I});
    EXPECT_EQ(keyOf(ID_ESC_PRESSED), QList<QKeyCombination>{QKeyCombination(Qt::Key_Escape)});
    EXPECT_EQ(keyOf(ID_EDIT_UNDO).size(), 2);
}

TEST_F(DocumentCommandsTest, PopupsShowTheTablesStates) {
    Open();
    CommandTable table;
    table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    RegisterDocumentCommands(table, *commands);
    commands->Run(ID_PEN_WIDTH_1 + 2);
    const std::unique_ptr<QMenu> sizes = BuildDocumentPopup(IDR_PEN_SIZE_MENU, &table);
    ASSERT_NE(sizes, nullptr);
    ASSERT_EQ(sizes->actions().size(), 10);
    const QAction *third = sizes->actions()[2];
    EXPECT_EQ(third->data().toInt(), ID_PEN_WIDTH_1 + 2);
    EXPECT_TRUE(third->isChecked());
    EXPECT_FALSE(sizes->actions()[3]->isChecked());
    const std::unique_ptr<QMenu> context = BuildDocumentPopup(211, &table);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->actions()[0]->isEnabled()); // Undo with an empty history
    EXPECT_FALSE(context->actions()[3]->isEnabled()); // Cut has no row here
    EXPECT_EQ(context->actions().last()->text(), QStringLiteral("Backstitch Er&aser"));
    EXPECT_EQ(BuildDocumentPopup(999, &table), nullptr);
}

} // namespace
} // namespace lacewyn
