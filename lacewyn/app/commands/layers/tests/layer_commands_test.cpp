/*
 * Runs the layer commands on a small chart of three layers and looks at what they leave: list
 * order, current index, undo depth, modified flag and composed cells. Dialog answers are set on a
 * fake that the commands find through the registry. Tests that loop over cases call SetUp again
 * for each one, because a command changes the document for good. The last test opens the real
 * dialogs and closes them from a timer.
 */
#include "view_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/layers/layer_command_ids.h>
#include <lacewyn/commands/layers/layer_commands.h>
#include <lacewyn/commands/layers/layer_prompts.h>
#include <lacewyn/commands/service_registry.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <map>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace layer_commands;

// Both answers start empty, so a prompt counts as cancelled until a test sets one. offered keeps
// the size the command proposed.
class FakeLayerPrompts : public LayerPrompts {
public:
    std::optional<QSize> AskLayerSize(QSize current) override {
        offered = current;
        return size;
    }
    std::optional<LayerRotation> AskLayerRotation() override { return rotation; }
    std::optional<QSize> size;
    std::optional<LayerRotation> rotation;
    QSize offered;
};

// A 20 x 12 chart: the base layer "B", a layer "A" of 8 x 4 cells at (12, 6) and a text layer "T".
// The widget application comes first: the last test opens the real dialogs.
class LayerCommandsTest : private WidgetApp, public DocTest {
protected:
    // Also called from inside tests, so it must rebuild everything that depends on the document,
    // the commands included.
    void SetUp() override {
        doc = NewChart(20, 12);
        SetCell(doc->m_layers[0]->first, 1, 1, {1, 0, 0});
        auto a = std::make_unique<CLayer>(8, 4);
        a->position = QPoint(12, 6);
        // One stitch per column, with rows running 0, 1, 2, 3 and again 0 to 3, so a turned or
        // moved layer can be told by its cells.
        for (int x = 0; x < 8; ++x)
            SetCell(a->first, x, x % 4, {2, 0, 0});
        doc->m_layers.push_back(std::move(a));
        auto t = std::make_unique<CLayer>(6, 3);
        t->position = QPoint(2, 8);
        t->textLayer = 1;
        SetCell(t->first, 1, 1, {3, 0, 0});
        doc->m_layers.push_back(std::move(t));
        for (auto &layer : doc->m_layers)
            layer->SetFlossArray(&doc->m_params.flosses);
        // The keys are addresses, and a new layer may get the address of a freed one; a stale
        // entry would then give it a name instead of "+".
        name.clear();
        const char *names[] = {"B", "A", "T"};
        for (int i = 0; i < 3; ++i)
            name[doc->m_layers[static_cast<size_t>(i)].get()] = names[i];
        // The layers were put into the list directly, so the image does not show them yet.
        doc->RebuildStitchImage();
        services.Provide<LayerPrompts>(fakePrompts);
        commands = std::make_unique<LayerCommands>(*doc, services);
    }

    void MakeCurrent(int index) {
        doc->SetCurrentLayer(index);
        // For -1 the flags are also cleared by hand, so that no layer counts as current.
        if (index < 0)
            for (auto &layer : doc->m_layers)
                layer->current = 0;
        doc->SetModifiedFlag(false);
    }

    // The layers in list order by name ("+" for a layer the command made).
    std::string Order() const {
        std::string out;
        for (const auto &layer : doc->m_layers) {
            // Names go with the address, so a layer keeps its letter when it moves, while a
            // duplicate of A shows as "+".
            const auto found = name.find(layer.get());
            out += found == name.end() ? "+" : found->second;
        }
        return out;
    }

    std::unique_ptr<CLacewyn40Doc> doc;
    ServiceRegistry services;
    // The fixture keeps its own share, so prompts stays valid after the registry withdraws the
    // service. It must be declared before that reference.
    std::shared_ptr<FakeLayerPrompts> fakePrompts = std::make_shared<FakeLayerPrompts>();
    FakeLayerPrompts &prompts = *fakePrompts;
    std::unique_ptr<LayerCommands> commands;
    std::map<const CLayer *, std::string> name;
};

// Empty size and rotation stand for a cancelled dialog, and current -1 for no current layer.
// Commands that do nothing are listed as well, to show that they neither push a snapshot nor mark
// the project modified.
TEST_F(LayerCommandsTest, EachCommandChangesTheLayersAsItShould) {
    struct Case {
        const char *what;
        int id;
        int current;
        std::optional<QSize> size;
        std::optional<LayerRotation> rotation;
        const char *order;
        int currentAfter;
        int snapshots;
        bool modified;
    } const cases[] = {
        {"new", kLayerNew, 1, {}, {}, "BAT+", 3, 1, true},
        {"duplicate", kLayerDuplicate, 1, {}, {}, "BAT+", 3, 1, true},
        {"duplicate without a current layer", kLayerDuplicate, -1, {}, {}, "BAT", -1, 0, false},
        {"hide", kLayerShowHide, 1, {}, {}, "BAT", 1, 0, true},
        {"hide the base layer", kLayerShowHide, 0, {}, {}, "BAT", 0, 0, false},
        {"delete", kLayerDelete, 2, {}, {}, "BA", 1, 1, true},
        {"delete the base layer", kLayerDelete, 0, {}, {}, "BAT", 0, 0, false},
        {"up", kLayerUp, 1, {}, {}, "BTA", 2, 0, true},
        {"up on the last", kLayerUp, 2, {}, {}, "BAT", 2, 0, false},
        {"up on the base", kLayerUp, 0, {}, {}, "BAT", 0, 0, false},
        {"up without a current layer", kLayerUp, -1, {}, {}, "BAT", -1, 0, false},
        {"down", kLayerDown, 2, {}, {}, "BTA", 1, 0, true},
        {"down on layer 1", kLayerDown, 1, {}, {}, "BAT", 1, 0, false},
        {"down without a current layer", kLayerDown, -1, {}, {}, "BAT", -1, 0, false},
        {"convert text", kLayerConvertText, 2, {}, {}, "BAT", 2, 0, true},
        {"convert a normal layer", kLayerConvertText, 1, {}, {}, "BAT", 1, 0, false},
        {"resize", kLayerResize, 1, QSize(4, 6), {}, "BAT", 1, 1, true},
        {"resize cancelled", kLayerResize, 1, {}, {}, "BAT", 1, 0, false},
        {"rotate", kLayerRotate, 1, {}, LayerRotation{90, true}, "BAT", 1, 1, true},
        {"rotate cancelled", kLayerRotate, 1, {}, {}, "BAT", 1, 0, false},
    };
    for (const Case &c : cases) {
        SetUp();
        MakeCurrent(c.current);
        prompts.size = c.size;
        prompts.rotation = c.rotation;
        // True for the idle cases too, since the id belongs to the group.
        EXPECT_TRUE(commands->Run(c.id));
        EXPECT_EQ(Order(), c.order) << c.what;
        EXPECT_EQ(doc->GetCurrentLayerIndex(), c.currentAfter) << c.what;
        EXPECT_EQ(UndoDepth(*doc), c.snapshots) << c.what;
        EXPECT_EQ(doc->IsModified(), c.modified) << c.what;
    }
}

TEST_F(LayerCommandsTest, WhatTheCommandsChangeOnTheLayer) {
    MakeCurrent(1);
    commands->Run(kLayerDuplicate);
    // (12, 6) moved by 5 and -5. The copy is appended behind the three layers, at index 3.
    EXPECT_EQ(doc->m_layers[3]->position, QPoint(17, 1));
    EXPECT_EQ(StitchedCells(doc->m_layers[3]->first), StitchedCells(doc->m_layers[1]->first));
    EXPECT_EQ(doc->m_bChartEdited, 1);

    // Needed again because Duplicate made its copy the current layer.
    MakeCurrent(1);
    commands->Run(kLayerShowHide);
    EXPECT_EQ(doc->m_layers[1]->visible, 0);
    commands->Run(kLayerShowHide);
    EXPECT_EQ(doc->m_layers[1]->visible, 1);

    MakeCurrent(2);
    commands->Run(kLayerConvertText);
    EXPECT_EQ(doc->m_layers[2]->textLayer, 0);

    MakeCurrent(1);
    prompts.size = QSize(4, 6);
    commands->Run(kLayerResize);
    EXPECT_EQ(prompts.offered, QSize(8, 4));
    EXPECT_EQ(doc->m_layers[1]->GridWidth(), 4);
    EXPECT_EQ(doc->m_layers[1]->GridHeight(), 6);
    // Resizing changes the grid but leaves the layer where it was.
    EXPECT_EQ(doc->m_layers[1]->position, QPoint(12, 6));
}

TEST_F(LayerCommandsTest, RotateTurnsRightAsThreeSixtyLessTheAngle) {
    struct Case {
        LayerRotation rotation;
        // The angle the layer itself should receive: 30 to the right is 360 - 30 = 330.
        double applied;
    } const cases[] = {{{90, true}, 270}, {{90, false}, 90}, {{30, true}, 330}};
    for (const Case &c : cases) {
        SetUp();
        // Copied from the fresh layer before the command runs, then turned directly to give the
        // result to compare with.
        CLayer expected(*doc->m_layers[1]);
        expected.Rotate(c.applied);
        MakeCurrent(1);
        prompts.rotation = c.rotation;
        commands->Run(kLayerRotate);
        const CLayer &turned = *doc->m_layers[1];
        ASSERT_EQ(turned.GridWidth(), expected.GridWidth()) << c.applied;
        ASSERT_EQ(turned.GridHeight(), expected.GridHeight()) << c.applied;
        EXPECT_EQ(StitchedCells(turned.first), StitchedCells(expected.first)) << c.applied;
    }
}

TEST_F(LayerCommandsTest, ADuplicateAtTheRightEdgeIsComposedOnlyInsideTheChart) {
    MakeCurrent(1);
    const WAPtr before(new KvWA2000::WA(*doc->m_pStitchImage, false));
    commands->Run(kLayerDuplicate);
    // The copy covers columns 17 to 24, but the chart ends at 19, so three columns remain; its
    // rows 1 to 4 all fit.
    const QRect clipped = QRect(17, 1, 8, 4) & doc->ChartRect();
    ASSERT_EQ(clipped, QRect(17, 1, 3, 4));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (!clipped.contains(x, y)) {
                EXPECT_EQ(Cell(doc->m_pStitchImage, x, y), Cell(before, x, y)) << x << "," << y;
            }
    // Inside, the cells are what a full composition gives.
    const WAPtr recomposed(new KvWA2000::WA(*doc->m_pStitchImage, false));
    // recomposed holds what Duplicate composed in its rectangle alone; the full rebuild must give
    // the same cells.
    doc->RebuildStitchImage();
    EXPECT_EQ(StitchedCells(recomposed), StitchedCells(doc->m_pStitchImage));
    // Cell (0, 0) of the copy lands here. Without this check, two images that both lack the copy
    // would pass.
    EXPECT_TRUE(StitchedCells(recomposed).count({17, 1}));
}

TEST_F(LayerCommandsTest, UndoTakesBackOnlyTheCommandsThatPushedASnapshot) {
    MakeCurrent(1);
    commands->Run(kLayerNew);
    // New made its own layer current, so A is chosen again before it is moved and hidden.
    doc->SetCurrentLayer(1);
    commands->Run(kLayerUp);
    commands->Run(kLayerShowHide);
    EXPECT_EQ(Order(), "BTA+");
    // Only New pushed a snapshot, so a single undo goes back from four layers to three.
    doc->Undo();
    EXPECT_EQ(doc->GetLayerCount(), 3);
}

TEST_F(LayerCommandsTest, RowsRunTheCommandsAndResizeAndRotateNeedTheDialogs) {
    CommandTable table;
    RegisterCommands(table, commands->Registrations());
    MakeCurrent(1);
    // This table has no rule book, so only a closed gate could disable a row, even Convert Text on
    // a layer without text.
    for (int id : RegisteredIds(commands->Registrations()))
        EXPECT_TRUE(table.State(id).enabled) << id;
    EXPECT_TRUE(table.Run(kLayerUp));
    EXPECT_EQ(Order(), "BTA");
    EXPECT_FALSE(commands->Run(kPen));
    // The gate follows the registry while the rows stay registered.
    services.Withdraw<LayerPrompts>();
    EXPECT_FALSE(table.State(kLayerResize).enabled);
    EXPECT_FALSE(table.State(kLayerRotate).enabled);
    // A valid answer, so the command would resize if it still reached the fake; the undo depth of
    // 0 shows that it stops earlier.
    prompts.size = QSize(3, 3);
    commands->Run(kLayerResize); // a stale call does nothing without the dialogs
    EXPECT_EQ(UndoDepth(*doc), 0);
    ProvideLayerDialogs(services, nullptr);
    EXPECT_TRUE(table.State(kLayerResize).enabled);
}

// Ends the modal dialog that opens next, with OK or Cancel.
void AnswerNextDialog(bool ok) {
    // Has to be queued before the dialog opens: exec blocks the test, and the timer fires inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [ok] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ok ? dialog->accept() : dialog->reject();
    });
}

TEST_F(LayerCommandsTest, TheResizeAndRotateDialogsAskInTheirLayerVariants) {
    const std::unique_ptr<LayerPrompts> dialogs = MakeLayerDialogs(nullptr);
    AnswerNextDialog(true);
    // Accepting without an edit returns the size that was offered.
    EXPECT_EQ(dialogs->AskLayerSize(QSize(8, 4)), QSize(8, 4));
    AnswerNextDialog(false);
    EXPECT_EQ(dialogs->AskLayerSize(QSize(8, 4)), std::nullopt);
    AnswerNextDialog(true);
    const std::optional<LayerRotation> rotation = dialogs->AskLayerRotation();
    ASSERT_TRUE(rotation.has_value());
    EXPECT_EQ(rotation->angle, 0);
    EXPECT_TRUE(rotation->right);
    AnswerNextDialog(false);
    EXPECT_FALSE(dialogs->AskLayerRotation().has_value());
}

} // namespace
} // namespace lacewyn
