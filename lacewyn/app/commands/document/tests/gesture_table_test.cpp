/*
 * Replays mouse gestures on a chart view and checks what they leave in the layers, the undo
 * history and the overlay. Most gestures are rows of a table: each is a list of steps that one
 * runner turns into mouse events on a newly opened chart, followed by a common undo check and an
 * optional check of its own. Gestures that need a prompt answer, a motif file or screenshots have
 * separate tests. The whole suite runs once for each parameter value given to Open.
 */
#include "view_fixture.h"

#include <lacewyn/render/tools/edit_tool.h>

#include <QTemporaryDir>

#include <functional>

namespace lacewyn {
namespace {

using namespace testing_support;
using CellSet = std::set<std::pair<int, int>>;

// Press and Release mean the left button; the right button has its own pair. A Move carries
// whichever buttons are down at that moment.
enum class Step { Press, Move, Release, RightPress, RightRelease };

struct Action {
    Step step;
    QPoint cell;         // chart cell, or grid point for the corner tools
    bool corner = false; // cell is a grid point
    Qt::KeyboardModifiers modifiers = {};
};

// Fields from pans onward have defaults for the common case of a drawing gesture that adds one
// undo step. The rows are positional, so a new field belongs at the end unless all rows are
// adjusted.
struct Gesture {
    const char *name;
    int tool;
    int layer; // current layer
    std::vector<Action> actions;
    // Whether the view must be panning after each left press of the gesture.
    bool pans = false;
    // Counts undo entries, not changed cells: the rectangle with Shift paints nothing and still
    // expects one.
    int undoDelta = 1;
    // Checks of what the gesture left; may be empty.
    std::function<void(CLacewyn40Doc &)> check;
    bool baseOnly = false;
    bool fastMove = false;
};

// P, M and R build a press, move and release on a chart cell. They keep the table rows short
// enough to read as a path.
Action P(int x, int y, Qt::KeyboardModifiers m = {}) {
    return {Step::Press, {x, y}, false, m};
}
Action M(int x, int y, Qt::KeyboardModifiers m = {}) {
    return {Step::Move, {x, y}, false, m};
}
Action R(int x, int y, Qt::KeyboardModifiers m = {}) {
    return {Step::Release, {x, y}, false, m};
}
// PC, MC and RC are the same steps on a grid point, for the backstitch tools, which work on
// corners and not on cells.
Action PC(int x, int y) {
    return {Step::Press, {x, y}, true};
}
Action MC(int x, int y) {
    return {Step::Move, {x, y}, true};
}
Action RC(int x, int y) {
    return {Step::Release, {x, y}, true};
}

// Both ends are included, so Row(3, 3, 8) holds six cells.
CellSet Row(int y, int from, int to) {
    CellSet out;
    for (int x = from; x <= to; ++x)
        out.insert({x, y});
    return out;
}

// The expected set is captured by value because the returned check is stored in the static table
// and runs long after this call.
std::function<void(CLacewyn40Doc &)> BaseCells(CellSet expected) {
    return [expected](CLacewyn40Doc &doc) { EXPECT_EQ(StitchedCells(doc.m_layers[0]->first), expected); };
}

class GestureTableTest : public ChartViewTest, public ::testing::WithParamInterface<int> {
protected:
    void Run(const Gesture &g) {
        SCOPED_TRACE(g.name);
        // Every gesture gets a fresh chart, so rows cannot influence each other and may be
        // reordered.
        Open(GetParam(), g.baseOnly);
        // Set for each gesture, true or false, so that one row's fast move does not carry over
        // into the next.
        App().Options().fastMove = g.fastMove;
        doc->SetCurrentLayer(g.layer);
        doc->m_nTool = g.tool;
        // Read after the setup, so only entries added by the gesture itself are counted.
        const int depth = UndoDepth(*doc);
        // Tracks the buttons that are down, because a Move event has to report them. A row without
        // a press, such as the pen moving over the chart, sends moves with no button at all.
        Qt::MouseButtons held;
        for (const Action &a : g.actions) {
            const QPoint at = a.corner ? CornerPoint(a.cell) : CellPoint(a.cell);
            switch (a.step) {
            case Step::Press:
                Press(at, Qt::LeftButton, a.modifiers);
                held |= Qt::LeftButton;
                break;
            case Step::RightPress:
                Press(at, Qt::RightButton, a.modifiers);
                held |= Qt::RightButton;
                break;
            case Step::Move:
                Move(at, held, a.modifiers);
                break;
            case Step::Release:
                Release(at, Qt::LeftButton, a.modifiers);
                held &= ~Qt::LeftButton;
                break;
            case Step::RightRelease:
                Release(at, Qt::RightButton, a.modifiers);
                held &= ~Qt::RightButton;
                break;
            }
            // Right presses are left out of this check.
            if (a.step == Step::Press) {
                EXPECT_EQ(view->IsPanning(), g.pans)
                    << "press answered " << (g.pans ? "handled" : "not handled");
            }
        }
        EXPECT_EQ(UndoDepth(*doc), depth + g.undoDelta);
        if (g.check)
            g.check(*doc);
    }
};

const std::vector<Gesture> &Gestures() {
    // Layer 1 starts at (10, 2) with one stitched cell. A move adds the pointer's travel to that
    // position: from (11, 3) to (14, 5) is (3, 2), so the layer ends at (13, 4). Layer 0 is the
    // current one in these rows, so the move acts on the layer under the press. The filled
    // rectangle spans columns 2 to 5 and rows 2 to 4, hence 4 * 3 = 12 cells.
    static const std::vector<Gesture> gestures = {
        {"pen click", TOOL_PEN, 0, {P(3, 3), R(3, 3)}, false, 1, BaseCells({{3, 3}})},
        {"pen stroke joins quick moves",
         TOOL_PEN,
         0,
         {P(3, 3), M(8, 3), R(8, 3)},
         false,
         1,
         BaseCells(Row(3, 3, 8))},
        {"pen moves without a button paint nothing",
         TOOL_PEN,
         0,
         {M(3, 3), M(5, 3)},
         false,
         0,
         BaseCells({})},
        {"line drag", TOOL_LINE, 0, {P(2, 2), M(4, 2), M(6, 2), R(6, 2)}, false, 1, BaseCells(Row(2, 2, 6))},
        {"rectangle with Shift straight above the anchor",
         TOOL_RECTANGLE,
         0,
         {P(5, 5), M(5, 9, Qt::ShiftModifier), R(5, 9, Qt::ShiftModifier)},
         false,
         1,
         BaseCells({})},
        {"filled rectangle",
         TOOL_FILLED_RECTANGLE,
         0,
         {P(2, 2), M(5, 4), R(5, 4)},
         false,
         1,
         [](CLacewyn40Doc &doc) { EXPECT_EQ(StitchedCells(doc.m_layers[0]->first).size(), 12u); }},
        {"eraser drag",
         TOOL_ERASER,
         1,
         {P(10, 2), M(11, 2), R(11, 2)},
         false,
         1,
         [](CLacewyn40Doc &doc) { EXPECT_TRUE(StitchedCells(doc.m_layers[1]->first).empty()); }},
        {"backstitch drag",
         TOOL_BACKSTITCH,
         0,
         {PC(2, 2), MC(4, 2), RC(5, 2)},
         false,
         1,
         [](CLacewyn40Doc &doc) {
             // A failed ASSERT leaves only this lambda, which is enough to keep At(0) from reading
             // an empty list.
             ASSERT_EQ(doc.m_layers[0]->backStitches.GetSize(), 1);
             const CBackStitch &s = doc.m_layers[0]->backStitches.At(0);
             // The end comes from the release at x = 5, not from the last move at 4. The drag runs
             // along y = 2 in view coordinates while the stitch is stored at y = 10, so the
             // vertical value is not kept as given.
             EXPECT_EQ((std::array<int, 4>{s.x1, s.y1, s.x2, s.y2}), (std::array<int, 4>{2, 10, 5, 10}));
         }},
        {"short backstitch run, one snapshot",
         TOOL_SHORT_BACKSTITCH,
         0,
         {PC(2, 6), MC(3, 6), MC(4, 6), RC(4, 6)},
         false,
         1,
         [](CLacewyn40Doc &doc) { EXPECT_EQ(doc.m_layers[0]->backStitches.GetSize(), 2); }},
        {"knot drag over one half cell",
         TOOL_FRENCH_KNOT,
         0,
         {P(6, 6), M(6, 6), M(6, 6), R(6, 6)},
         false,
         1,
         [](CLacewyn40Doc &doc) { EXPECT_EQ(doc.m_layers[0]->knots.GetSize(), 1); }},
        {"pen on the scaled layer",
         TOOL_PEN,
         1,
         {P(12, 4), R(12, 4)},
         false,
         1,
         // The round pen paints what a stroke paints: one layer cell per chart cell.
         [](CLacewyn40Doc &doc) { EXPECT_EQ(StitchedCells(doc.m_layers[1]->first).size(), 2u); }},
        {"text layer press asks and is refused",
         TOOL_PEN,
         2,
         {P(3, 9), R(3, 9)},
         false,
         0,
         [](CLacewyn40Doc &doc) {
             // No answer is set for the prompt here, and the layer keeps its one cell and stays a
             // text layer. The prompt test further down sets IDYES and expects the opposite.
             EXPECT_EQ(StitchedCells(doc.m_layers[2]->first).size(), 1u);
             EXPECT_TRUE(doc.m_layers[2]->textLayer);
         }},
        {"slow move of the scaled layer",
         TOOL_MOVE,
         0,
         {P(11, 3), M(12, 3), M(13, 4), R(13, 4)},
         false,
         1,
         [](CLacewyn40Doc &doc) { EXPECT_EQ(doc.m_layers[1]->position, QPoint(12, 3)); }},
        {"fast move released at the press point",
         TOOL_MOVE,
         0,
         {P(11, 3), M(14, 5), M(11, 3), R(11, 3)},
         false,
         0,
         [](CLacewyn40Doc &doc) { EXPECT_EQ(doc.m_layers[1]->position, QPoint(10, 2)); },
         false,
         true},
        {"fast move",
         TOOL_MOVE,
         0,
         {P(11, 3), M(14, 5), R(14, 5)},
         false,
         1,
         [](CLacewyn40Doc &doc) { EXPECT_EQ(doc.m_layers[1]->position, QPoint(13, 4)); },
         false,
         true},
        {"neutral tool with only a base layer pans",
         TOOL_NEUTRAL,
         0,
         {P(3, 3), M(4, 4), R(4, 4)},
         true,
         0,
         nullptr,
         true},
        {"pen right click erases",
         TOOL_PEN,
         1,
         {{Step::RightPress, {10, 2}}, {Step::RightRelease, {10, 2}}},
         false,
         1,
         [](CLacewyn40Doc &doc) {
             EXPECT_TRUE(StitchedCells(doc.m_layers[1]->first).empty());
             // Erasing with the right button is part of the pen and must not switch tools.
             EXPECT_EQ(doc.m_nTool, TOOL_PEN);
         }},
    };
    return gestures;
}

// All rows run inside one test per parameter value; the trace set in Run names the gesture that
// failed.
TEST_P(GestureTableTest, Gestures) {
    for (const Gesture &g : Gestures())
        Run(g);
}

TEST_P(GestureTableTest, TextLayerPressAnswersThroughThePrompt) {
    Open(GetParam());
    doc->SetCurrentLayer(kTextLayer);
    doc->m_nTool = TOOL_PEN;
    ui.answer = IDYES;
    Press(CellPoint({4, 9}));
    Release(CellPoint({4, 9}));
    EXPECT_EQ(ui.messages, std::vector<int>{IDS_DRAW_ON_TEXT_LAYER});
    EXPECT_FALSE(doc->m_layers[kTextLayer]->textLayer);
    // The cell already at (3, 9) plus the one just painted at (4, 9).
    EXPECT_EQ(StitchedCells(doc->m_layers[kTextLayer]->first).size(), 2u);
}

TEST_P(GestureTableTest, MotifStampRepeatsUntilARightClickEndsIt) {
    Open(GetParam());
    QTemporaryDir dir;
    ASSERT_TRUE(tools->ChooseMotif(WriteMotif(dir.filePath("motif.cse")), 0));
    EXPECT_EQ(doc->m_nTool, TOOL_MOTIF_STAMP);
    // The stamp preview follows the pointer with no button pressed.
    Move(CellPoint({5, 5}), Qt::NoButton);
    EXPECT_TRUE(view->Overlay().HasImage());
    Press(CellPoint({5, 5}));
    Release(CellPoint({5, 5}));
    // Columns 5 - 3/2 = 4 to 6, rows 5 + 2/2 - 2 = 4 to 5.
    CellSet expected;
    for (int y = 4; y <= 5; ++y)
        for (int x = 4; x <= 6; ++x)
            expected.insert({x, y});
    EXPECT_EQ(StitchedCells(doc->m_layers[0]->first), expected);
    EXPECT_EQ(UndoDepth(*doc), 1);
    // Stamping keeps the tool active, so the motif can be placed again.
    EXPECT_EQ(doc->m_nTool, TOOL_MOTIF_STAMP);
    const int updates = ui.viewUpdates;
    // The press alone ends the tool; no right release is needed.
    Press(CellPoint({8, 8}), Qt::RightButton);
    EXPECT_EQ(doc->m_nTool, TOOL_MOVE);
    EXPECT_FALSE(view->Overlay().HasImage());
    EXPECT_GT(ui.viewUpdates, updates);
}

TEST_P(GestureTableTest, RubberBandInvertsItsOutlineAndEscRestoresTheView) {
    Open(GetParam());
    // Converting each grab to one pixel format makes whole images and single pixels comparable.
    auto shot = [&] { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage before = shot();
    doc->m_nTool = TOOL_RECTANGLE;
    const QPoint a = CellPoint({2, 2}), b = CellPoint({9, 7});
    Press(a);
    Move(b, Qt::LeftButton);
    const QImage during = shot();
    // Halfway along the vertical edge through the anchor, well away from the corners.
    const QPoint onOutline(a.x(), (a.y() + b.y()) / 2);
    // Inverting flips the colour bits, and the mask drops the alpha byte, which ~ would flip as
    // well.
    EXPECT_EQ(during.pixel(onOutline) & 0xFFFFFF, ~before.pixel(onOutline) & 0xFFFFFF);
    const QPoint inside((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    EXPECT_EQ(during.pixel(inside), before.pixel(inside));
    tools->EndTool(view.get());
    EXPECT_FALSE(view->HoldsMouse());
    // Comparing the whole image proves that no trace of the outline is left, not just at the two
    // sampled points.
    EXPECT_EQ(shot(), before);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

// CellPoint turns cells into view positions, so the same gestures and expected cells serve both
// values.
INSTANTIATE_TEST_SUITE_P(Zooms, GestureTableTest, ::testing::Values(1000, 2000));

} // namespace
} // namespace lacewyn
