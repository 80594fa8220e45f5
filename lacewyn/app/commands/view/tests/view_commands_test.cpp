// The display-mode, palette and start-wizard commands in a command table with the document
// commands' rule book, real floating palette windows and the standard look's bars.
#include "state_fixtures.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/state/document_rule_book.h>
#include <lacewyn/commands/view/start_wizard_service.h>
#include <lacewyn/commands/view/view_commands.h>
#include <lacewyn/palettes/palette_host.h>

#include <QCoreApplication>

#include <stdexcept>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace view_commands;

// The main frame as the document drives it: bars that only remember whether they show, and
// floating palettes that are real windows keeping their own open flags.
class PaletteWindowsFrame : public FakeChartFrame {
public:
    void ShowColorsBar(bool show) override { bars[Palette::Colors] = show; }
    void ShowStitchTypeToolBar(bool show) override { bars[Palette::StitchTypes] = show; }
    void ShowDrawToolBar(bool show) override { bars[Palette::Tools] = show; }
    void ShowPalette(Palette palette, CLacewyn40Doc &doc) override { host.Show(palette, doc); }
    void DestroyPalette(Palette palette) override { host.Destroy(palette); }
    bool IsOpen(Palette palette) const override { return host.IsOpen(palette); }

    PaletteHost host;
    // Reading a missing entry with the index operator inserts false, so each bar starts out
    // hidden.
    std::map<Palette, bool> bars;
};

// A start dialog that records its runs and what the program looked like during them.
class FakeWizard : public StartWizardService {
public:
    // Records the flag and layer count first, so even a run that throws leaves its trace. After
    // that it throws if told to, otherwise hands out the queued outcomes in order, and with the
    // queue empty builds the chart and finishes.
    Outcome Run(CLacewyn40Doc &doc) override {
        flagDuringRuns.push_back(*flag);
        layersDuringRuns.push_back(doc.GetLayerCount());
        if (throwOnRun)
            throw std::runtime_error("the start dialog failed");
        if (!outcomes.empty()) {
            const Outcome next = outcomes.front();
            outcomes.erase(outcomes.begin());
            return next;
        }
        if (makeChart)
            makeChart(doc);
        return Outcome::Finished;
    }
    // Must point at the fixture's flag before the first run, because Run reads through it
    // unconditionally.
    const bool *flag = nullptr;
    std::vector<Outcome> outcomes;
    std::vector<bool> flagDuringRuns;
    std::vector<int> layersDuringRuns;
    bool throwOnRun = false;
    std::function<void(CLacewyn40Doc &)> makeChart;
};

// The parameter picks the look: true is the standard look with docked bars, false the one where
// every palette floats.
class ViewCommandsTest : public StateTest, public testing::WithParamInterface<bool> {
protected:
    // Wires a document to the frame, commands and table. Each test calls it before touching the
    // table, after setting up the document it wants. The wizard is created but not provided, so a
    // test that needs the command enabled provides it itself.
    void Open(std::unique_ptr<CLacewyn40Doc> document) {
        doc = std::move(document);
        doc->m_pFrame = &frame;
        commands = std::make_unique<ViewCommands>(
            *doc, ViewCommandHooks{.barVisible = [this](Palette p) { return frame.bars[p]; },
                                   .saveModified = [this] { return saveAnswer; },
                                   .startDialogRunning = [this](bool running) { startDialog = running; }});
        // The rule book reads the same bar map as the command hooks, so a toggle and the check
        // mark it should produce are judged from one source.
        table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{
            .doc = doc.get(), .barVisible = [this](Palette p) { return frame.bars[p]; }}));
        // Gives the table a way to report a handler's exception, which the failing dialog test
        // depends on.
        table.SetFailureReport(DocumentFailureReport(*doc));
        RegisterCommands(table, commands->Registrations(services));
        wizard = std::make_shared<FakeWizard>();
        wizard->flag = &startDialog;
    }
    void TearDown() override {
        if (doc)
            doc->m_pFrame = nullptr;
    }

    // Members are destroyed in reverse order, so the table goes before the services, commands and
    // document its handlers refer to, and the frame goes last of these.
    PaletteWindowsFrame frame;
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<ViewCommands> commands;
    ServiceRegistry services;
    CommandTable table;
    std::shared_ptr<FakeWizard> wizard;
    bool saveAnswer = true;
    bool startDialog = false;
};

struct PaletteCase {
    int id;
    Palette palette;
    // Pointer to the option that remembers this palette, so one loop can check a different option
    // for each row.
    int AppOptions::*wanted;
    bool docked; // a bar of the main frame in the standard look
};
const PaletteCase kPalettes[] = {
    {kViewColorPalette, Palette::Colors, &AppOptions::palettesColors, true},
    {kViewStitchTypePalette, Palette::StitchTypes, &AppOptions::palettesStitches, true},
    {kViewToolsPalette, Palette::Tools, &AppOptions::palettesTools, true},
    {kViewLayersPalette, Palette::Layers, &AppOptions::palettesLayers, false},
    {kViewNavigator, Palette::Navigator, &AppOptions::palettesNavigator, false},
};

// Runs each command twice from a hidden start and compares the stored option, the check mark and
// the bar or window after each run.
TEST_P(ViewCommandsTest, PaletteCommandsToggleBarsOrWindowsAndTheirKeys) {
    const bool standard = GetParam();
    SetLook(standard);
    Open(Layers(0, 0));
    for (const PaletteCase &c : kPalettes) {
        SCOPED_TRACE(c.id);
        const bool bar = standard && c.docked;
        // The first run must show and the second hide, so the values are the expected results, not
        // inputs to the command.
        for (bool shown : {true, false}) {
            ASSERT_TRUE(table.Run(c.id));
            EXPECT_EQ(App().Options().*c.wanted, shown ? 1 : 0);
            EXPECT_EQ(table.State(c.id).checked, shown);
            if (bar) {
                EXPECT_EQ(frame.bars[c.palette], shown);
                EXPECT_EQ(frame.host.Window(c.palette), nullptr); // never a floating window
            } else {
                EXPECT_EQ(frame.host.IsOpen(c.palette), shown);
                // Hiding has to remove the window altogether, not just make it invisible, so the
                // lookup is null again after the second run.
                EXPECT_EQ(frame.host.Window(c.palette) != nullptr, shown);
            }
        }
    }
}

// The toggle follows the window's real state. If it trusted the remembered option, which the first
// run set to 1, the second run would hide instead of reopening.
TEST_P(ViewCommandsTest, ClosingAPalettesWindowLetsTheCommandOpenItAgain) {
    SetLook(GetParam());
    Open(Layers(0, 0));
    ASSERT_TRUE(table.Run(kViewLayersPalette));
    FloatingPalette *window = frame.host.Window(Palette::Layers);
    ASSERT_NE(window, nullptr);
    window->close(); // the window's own close box
    EXPECT_FALSE(frame.host.IsOpen(Palette::Layers));
    EXPECT_FALSE(table.State(kViewLayersPalette).checked);
    ASSERT_TRUE(table.Run(kViewLayersPalette));
    EXPECT_TRUE(frame.host.IsOpen(Palette::Layers));
    EXPECT_EQ(App().Options().palettesLayers, 1);
}

// With a picture but no chart, the navigator is the one palette command left enabled.
TEST_P(ViewCommandsTest, PaletteCommandsNeedAChart) {
    SetLook(GetParam());
    Open(PictureOnly());
    for (const PaletteCase &c : kPalettes)
        EXPECT_EQ(table.State(c.id).enabled, c.id == kViewNavigator) << c.id;
    // A disabled command is refused by the table: Run returns false and the handler never opens
    // the window.
    EXPECT_FALSE(table.Run(kViewLayersPalette));
    EXPECT_FALSE(frame.host.IsOpen(Palette::Layers));
}

// Runs the TEST_P cases once per look and names them Standard and Graphical instead of by index.
INSTANTIATE_TEST_SUITE_P(BothLooks, ViewCommandsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Standard" : "Graphical");
                         });

// A separate suite for TEST_F cases, which run once and not per look. They must not call GetParam,
// as no parameter is set for them.
class DisplayAndWizardTest : public ViewCommandsTest {};

// The chart also gets a picture, so the picture mode has something to show next to the four chart
// modes.
TEST_F(DisplayAndWizardTest, DisplayModeCommandsSwitchAndCheckTheirMode) {
    auto chart = Layers(0, 0);
    chart->m_pPicture = SmallPicture();
    Open(std::move(chart));
    // The picture mode sits fourth, so the loop crosses from chart to picture and back. Stitches
    // come last, which is the mode the final check expects to find unchanged.
    const std::pair<int, int> modes[] = {{kSymbolChart, DISPLAY_SYMBOLS},
                                         {kColorBlocks, DISPLAY_BLOCKS},
                                         {kColorBlocksSymbols, DISPLAY_BLOCKS_SYMBOLS},
                                         {kInitialPicture, DISPLAY_PICTURE},
                                         {kStitchPattern, DISPLAY_STITCHES}};
    for (const auto &[id, mode] : modes) {
        ASSERT_TRUE(table.Run(id)) << id;
        EXPECT_EQ(doc->m_nDisplayMode, mode);
        for (const auto &[other, unused] : modes)
            EXPECT_EQ(table.State(other).checked, other == id) << other;
    }
    // Picture editing must block the switch: Run fails and the mode stays where the loop left it.
    doc->m_bPictureEditing = 1;
    EXPECT_FALSE(table.Run(kSymbolChart));
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
}

TEST_F(DisplayAndWizardTest, WizardWithoutTheStartDialogIsShownDisabled) {
    Open(Layers(0, 0));
    const CommandState state = table.State(kWizard);
    EXPECT_TRUE(state.present);
    EXPECT_FALSE(state.enabled);
    // The rows were registered in Open, before this call, so the change to enabled shows that the
    // service gate is evaluated when the state is asked for.
    services.Provide<StartWizardService>(wizard);
    EXPECT_TRUE(table.State(kWizard).enabled);
}

TEST_F(DisplayAndWizardTest, CancelAtTheSaveQuestionKeepsTheProjectUntouched) {
    Open(Layers(2, 1));
    services.Provide<StartWizardService>(wizard);
    doc->SetPathName(QStringLiteral("/projects/rose.xsp"));
    doc->SetTitle(QStringLiteral("rose.xsp"));
    doc->SetModifiedFlag(true);
    saveAnswer = false;
    // Run still succeeds, because the handler did run; it returned at the refused save question,
    // before the dialog and before any deletion.
    ASSERT_TRUE(table.Run(kWizard));
    EXPECT_TRUE(wizard->flagDuringRuns.empty());
    // The base layer and the two extra ones, 1 + 2 = 3, are all still there.
    EXPECT_EQ(doc->GetLayerCount(), 3);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), QStringLiteral("/projects/rose.xsp"));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("rose.xsp"));
    EXPECT_FALSE(startDialog);
}

TEST_F(DisplayAndWizardTest, WizardEmptiesRunsAgainWhileAskedAndReopensThePalettes) {
    SetLook(false);
    Open(Layers(2, 1));
    services.Provide<StartWizardService>(wizard);
    doc->SetPathName(QStringLiteral("/projects/rose.xsp"));
    doc->SetModifiedFlag(true);
    App().Options().palettesLayers = 1;
    // Two requests to run again, then an empty queue: the third run builds the chart and returns
    // Finished, which gives the three recorded flags below.
    wizard->outcomes = {StartWizardService::Outcome::CancelRunAgain,
                        StartWizardService::Outcome::CancelRunAgain};
    // Stands in for a dialog that leaves a chart behind. The layers are moved out because the
    // temporary document ends with this function.
    wizard->makeChart = [this](CLacewyn40Doc &d) {
        auto chart = Layers(0, 0);
        d.m_layers = std::move(chart->m_layers);
        d.m_pStitchImage = chart->m_pStitchImage;
    };
    ASSERT_TRUE(table.Run(kWizard));
    EXPECT_EQ(wizard->flagDuringRuns, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(wizard->layersDuringRuns.front(), 0); // emptied before the dialog
    EXPECT_FALSE(startDialog);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    // The same string id the command uses for its title; the constant is local to that source
    // file, so the number is repeated here.
    EXPECT_EQ(doc->GetTitle(), App().LoadString(61443));
    EXPECT_TRUE(frame.host.IsOpen(Palette::Layers));
}

// The exception leaves RunWizard by unwinding, which destroys the guard and so clears the flag.
TEST_F(DisplayAndWizardTest, AFailingStartDialogStillClearsTheFlag) {
    Open(Layers(0, 0));
    services.Provide<StartWizardService>(wizard);
    wizard->throwOnRun = true;
    // The table absorbs the exception, so Run reports true even though the handler failed.
    ASSERT_TRUE(table.Run(kWizard));
    EXPECT_EQ(wizard->flagDuringRuns, std::vector<bool>{true});
    EXPECT_FALSE(startDialog);
    // The user interface collects messages and texts separately; the sum checks for exactly one
    // report of either kind.
    EXPECT_EQ(ui.messages.size() + ui.texts.size(), 1u);
}

} // namespace
} // namespace lacewyn
