// The clipboard, stored-piece and layer commands' states as the program's one rule table gives
// them: their rows bring only handlers and the gates of the dialogs that serve them.
#include "state_fixtures.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_commands.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/clipboard/selection_blob.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/layers/layer_command_ids.h>
#include <lacewyn/commands/layers/layer_commands.h>
#include <lacewyn/commands/layers/layer_prompts.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/state/document_rule_book.h>
#include <lacewyn/render/tools/chart_tools.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace clipboard_commands;
using namespace layer_commands;

// The commands whose rows carry a dialog gate. A newly gated command has to be added here, or the
// test without dialogs will not look at it.
constexpr int kGated[] = {kSelectionByBlackwork, kMotifBrush,  kSaveAsBlackwork,
                          kSaveAsMotif,          kLayerResize, kLayerRotate};

// Being provided is enough to open the gate; the empty answer is the same as a cancelled dialog.
struct NoChooser : PieceChooserService {
    std::optional<ChosenPiece> Choose(PieceLibrary, const QStringList &, int, QWidget *) override {
        return {};
    }
};
struct NoSaveName : PieceSaveNameService {
    std::optional<QString> AskPath(PieceLibrary, const QString &, int, QWidget *) override { return {}; }
};
struct NoLayerAnswers : LayerPrompts {
    std::optional<QSize> AskLayerSize(QSize) override { return {}; }
    std::optional<LayerRotation> AskLayerRotation() override { return {}; }
};

// Wires both command groups to one document at a time, with the real rule book and clipboard
// behind a single table. The registry outlives each wiring, so services provided once serve every
// document of a test.
class ChartCommandStatesTest : public StateTest {
protected:
    // Names the fixture states the rules tell apart.
    struct NamedState {
        const char *name;
        std::unique_ptr<CLacewyn40Doc> doc;
    };
    // Layers takes the number of layers above the base and the current index, -1 for none.
    // Together the states must show each command both enabled and disabled, or the flip check
    // below fails; keep that in mind when removing one.
    std::vector<NamedState> States() {
        std::vector<NamedState> states;
        states.push_back({"empty", Empty()});
        states.push_back({"picture only", PictureOnly()});
        states.push_back({"picture editing with a selection", PictureEditing()});
        // Selects in the document pushed just before, so it has to follow its own push_back
        // directly.
        Select(*states.back().doc);
        states.push_back({"base layer only", Layers(0, 0)});
        states.push_back({"second of three layers with a selection", Layers(2, 1)});
        Select(*states.back().doc);
        states.push_back({"text layer current", Layers(2, 2)});
        states.push_back({"no current layer", Layers(2, -1)});
        return states;
    }

    void Wire(CLacewyn40Doc &doc) {
        // Users go before what they use: the table's rows call into the command groups, and these
        // hold references to the tools and document commands. Replacing the tools first would
        // leave the old groups with dangling references.
        table.reset();
        layers.reset();
        clipboard.reset();
        documentCommands.reset();
        tools = std::make_unique<ChartTools>(doc);
        documentCommands = std::make_unique<DocumentCommands>(doc, *tools);
        clipboard = std::make_unique<ClipboardCommands>(doc, *tools, *documentCommands, services);
        layers = std::make_unique<LayerCommands>(doc, services);
        table = std::make_unique<CommandTable>();
        // ClipboardFormats looks at the application's real clipboard, which the paste test fills
        // and clears.
        table->SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = &doc},
                                                              std::make_unique<ClipboardFormats>()));
        RegisterCommands(*table, clipboard->Registrations());
        RegisterCommands(*table, layers->Registrations());
    }
    void ProvideAll() {
        services.Provide<PieceChooserService>(std::make_shared<NoChooser>());
        services.Provide<PieceSaveNameService>(std::make_shared<NoSaveName>());
        services.Provide<LayerPrompts>(std::make_shared<NoLayerAnswers>());
    }

    // Declared first and so destroyed last, since the command groups keep a reference to it.
    ServiceRegistry services;
    std::unique_ptr<ChartTools> tools;
    std::unique_ptr<DocumentCommands> documentCommands;
    std::unique_ptr<ClipboardCommands> clipboard;
    std::unique_ptr<LayerCommands> layers;
    std::unique_ptr<CommandTable> table;
};

// Nothing is provided here, so the closed gate must win even in states where the rules alone would
// enable the command.
TEST_F(ChartCommandStatesTest, WithoutTheirDialogsTheGatedCommandsAreShownDisabledInEveryState) {
    for (NamedState &state : States()) {
        Wire(*state.doc);
        for (int id : kGated) {
            EXPECT_TRUE(table->State(id).present) << state.name << " " << id;
            EXPECT_FALSE(table->State(id).enabled) << state.name << " " << id;
        }
    }
}

TEST_F(ChartCommandStatesTest, WithTheirDialogsEveryCommandFollowsItsRowAndFlips) {
    ProvideAll();
    // The enabled values met for each id. A command enabled in all seven states collects only
    // {true}, size 1, and is reported as never flipping.
    std::map<int, std::set<bool>> seen;
    for (NamedState &state : States()) {
        Wire(*state.doc);
        // Worked out from the document apart from the table, so the comparison shows that the
        // table applies the rules unchanged.
        const CommandFacts facts = FactsOf(state.doc.get());
        std::vector<int> ids = RegisteredIds(clipboard->Registrations());
        const std::vector<int> layerIds = RegisteredIds(layers->Registrations());
        ids.insert(ids.end(), layerIds.begin(), layerIds.end());
        for (int id : ids) {
            if (id == kPaste)
                continue; // the clipboard's own test
            const CommandState got = table->State(id);
            EXPECT_EQ(got.enabled, Enabled(facts, id)) << state.name << " " << id;
            EXPECT_EQ(got.checked, Checked(facts, id)) << state.name << " " << id;
            seen[id].insert(got.enabled);
        }
    }
    for (const auto &[id, values] : seen)
        EXPECT_EQ(values.size(), 2u) << id << " never flips";
}

TEST_F(ChartCommandStatesTest, PasteFollowsTheClipboardWithOrWithoutASelection) {
    auto doc = Layers(0, 0);
    Wire(*doc);
    QClipboard *board = QGuiApplication::clipboard();
    // The clipboard takes ownership of the data, hence the release.
    board->setMimeData(SelectionMimeData("piece").release());
    EXPECT_TRUE(table->State(kPaste).enabled) << "no selection: the piece is centred";
    auto picture = std::make_unique<QMimeData>();
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    // A plain picture is no piece, so it must not enable Paste.
    board->setMimeData(picture.release());
    EXPECT_FALSE(table->State(kPaste).enabled);
    board->clear();
    EXPECT_FALSE(table->State(kPaste).enabled);
}

TEST_F(ChartCommandStatesTest, AStaleCopyIsRefusedBeforeItRuns) {
    auto doc = Layers(0, 0);
    Select(*doc);
    Wire(*doc);
    // A marker that a copy or cut would overwrite if it ran; finding it unchanged at the end
    // proves that neither did.
    QGuiApplication::clipboard()->setMimeData(SelectionMimeData("earlier").release());
    ASSERT_TRUE(table->State(kCopy).enabled);
    doc->SetSelection(nullptr); // the selection went between the pass and the key
    // Run asks the state again, so the enabled answer given before the selection went does not
    // count.
    EXPECT_FALSE(table->Run(kCopy));
    EXPECT_FALSE(table->Run(kCut));
    EXPECT_EQ(ClipboardBlob(), QByteArray("earlier"));
}

TEST_F(ChartCommandStatesTest, UpAndDownWithoutACurrentLayerAreOfferedAndDoNothing) {
    auto doc = Layers(2, -1);
    // Clears what building the fixture may have set, so that IsModified at the end speaks for the
    // commands alone.
    doc->SetModifiedFlag(false);
    const CLayer *order[] = {doc->GetLayer(0), doc->GetLayer(1), doc->GetLayer(2)};
    Wire(*doc);
    for (int id : {kLayerUp, kLayerDown}) {
        // The rules leave both enabled with no current layer, and Run reports true because the
        // handler was called; MoveCurrent then returns at index -1.
        EXPECT_TRUE(table->State(id).enabled) << id;
        EXPECT_TRUE(table->Run(id)) << id;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc->GetLayer(i), order[i]);
    EXPECT_FALSE(doc->IsModified());

    auto last = Layers(2, 2);
    Wire(*last);
    EXPECT_FALSE(table->State(kLayerUp).enabled);
    // Layer 1 cannot go down because the base layer keeps index 0, but it can still change places
    // with layer 2.
    auto first = Layers(2, 1);
    Wire(*first);
    EXPECT_FALSE(table->State(kLayerDown).enabled);
    EXPECT_TRUE(table->State(kLayerUp).enabled);
}

} // namespace
} // namespace lacewyn
