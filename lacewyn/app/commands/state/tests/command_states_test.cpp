// The document commands' rules over documents in the states they tell apart.
#include "state_fixtures.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <QBuffer>

#include <map>
#include <set>

namespace lacewyn {
namespace {

using namespace testing_support;

constexpr int kFirstPictureCommand = kRotatePopup, kLastPictureCommand = kSizePopup;
// Thread is not among them: its row needs just the chart, so it stays enabled while a picture is
// edited, which would break the loop that expects these to be off.
const std::set<int> kDrawingTools{kMoveLayers,
                                  kPen,
                                  kLine,
                                  kRectangle,
                                  kFilledRectangle,
                                  kEllipse,
                                  kFilledEllipse,
                                  kPickColor,
                                  kBackstitch,
                                  kShortBackstitch,
                                  kDoubleBackstitch,
                                  kShortDoubleBackstitch,
                                  kEraser,
                                  kBackstitchEraser,
                                  kFrenchKnotEraser,
                                  kFrenchKnot,
                                  kAddText};

// Every id the table covers.
std::vector<int> CoveredIds() {
    // Ranges are spread into single ids: a row from 5 to 7 gives 5, 6 and 7. A row added to the
    // table enters the loops below by itself, and the test of the empty document then fails if
    // that id is enabled there without being listed.
    std::vector<int> ids;
    for (const CommandRule &rule : DocumentCommandRules())
        for (int id = rule.first; id <= rule.last; ++id)
            ids.push_back(id);
    return ids;
}

bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

class CommandStatesTest : public StateTest {};

TEST_F(CommandStatesTest, WithoutContentOnlyTheContentFreeCommandsAreEnabled) {
    const auto doc = Empty();
    CommandFacts facts = FactsOf(doc.get());
    // Set by hand, since it is a matter of the clipboard and not the document; it switches on
    // Paste Picture, which asks for nothing else.
    facts.clipboardImage = true;
    // Their rows need kNotPictureEditing alone, which holds for an empty document.
    const std::set<int> settingsAndModes{kPrepare,       kFlossColors,    kTypeOfStitch,
                                         kChartSize,     kCanvasSettings, kSymbolChart,
                                         kStitchPattern, kColorBlocks,    kColorBlocksSymbols};
    const std::set<int> twain{kPictureFromScanner, kPictureFromCamera, kPictureFromOtherTwain,
                              kTwainSettings};
    // Rows with kAlways; the two ranges of that kind, pen widths and stitch bar, are added in the
    // loop.
    const std::set<int> alwaysOrWithoutRule{kPenRound,   kPenSquare,       kShowAsDigits, kShowAsSymbols,
                                            kProperties, kPictureFromDisk, kWizard,       kContinueWizard};
    for (int id : CoveredIds()) {
        const bool expected = settingsAndModes.count(id) || twain.count(id) ||
                              alwaysOrWithoutRule.count(id) || id == kPastePicture ||
                              InRange(id, kPenWidth1, kPenWidth10) ||
                              InRange(id, kStitchBarFirst, kStitchBarLast);
        EXPECT_EQ(Enabled(facts, id), expected) << id;
    }
    // An id outside the table comes back enabled but not covered, so the rule book does not switch
    // off a command it has no rule for.
    const CommandRuleAnswer canvas = AnswerOf(facts, kCanvasBackground); // no rule
    EXPECT_FALSE(canvas.covered);
    EXPECT_TRUE(canvas.enabled);
}

TEST_F(CommandStatesTest, PictureEditingSwapsToolsForPictureCommandsAndItsHistory) {
    auto doc = Layers(0, 0);
    doc->m_pPicture = SmallPicture();
    doc->PushUndo();
    CommandFacts facts = FactsOf(doc.get());
    for (int id : kDrawingTools)
        EXPECT_TRUE(Enabled(facts, id)) << id;
    EXPECT_FALSE(Enabled(facts, kFinishEditing));

    doc = PictureEditing();
    // Gives the chart's history a step too, without which the last Undo check would pass for lack
    // of any history.
    doc->PushUndo();
    facts = FactsOf(doc.get());
    for (int id : kDrawingTools)
        EXPECT_FALSE(Enabled(facts, id)) << id;
    for (int id = kFirstPictureCommand; id <= kLastPictureCommand; ++id)
        EXPECT_TRUE(Enabled(facts, id)) << id;
    for (int id : {kPosterize, kReduceColors, kFinishEditing, kResetPicture})
        EXPECT_TRUE(Enabled(facts, id)) << id;
    EXPECT_TRUE(Enabled(facts, kUndo));  // the picture history has a step
    EXPECT_FALSE(Enabled(facts, kRedo)); // the picture's redo is empty
    // While a picture is edited kCanUndo comes from pictureUndo alone, so with the picture's
    // history empty Undo goes off though the chart has a step to undo.
    doc->ClearPictureUndo();
    facts = FactsOf(doc.get());
    EXPECT_FALSE(Enabled(facts, kUndo)); // the chart's history does not count
    EXPECT_FALSE(Enabled(facts, kResetPicture));
}

TEST_F(CommandStatesTest, LayerCommandsByTheCurrentLayersPlace) {
    // extra counts the layers over the base, so there are extra + 1; current is an index from the
    // base at 0. For 2, 2 there are three layers: Down is on, as 2 is neither 0 nor 1, and Up is
    // off, as 2 equals 3 - 1. For 2, 1 Down is off at index 1, and Up is on, as 1 is not 2.
    const struct {
        int extra, current;
        // shown is the check mark, apart from showHide, which is the enabled state: the visible
        // base layer has the first without the second.
        bool remove, down, up, showHide, shown;
    } cases[] = {
        {0, 0, false, false, false, false, true}, // the base layer alone
        {2, 1, true, false, true, true, false},   // the second of three, hidden
        {1, 1, true, false, false, true, false},  // the second and last
        {2, 2, true, true, false, true, true},    // the last of three
        {2, -1, false, true, true, false, false}, // none current: Down and Up do nothing but are enabled
    };
    for (const auto &c : cases) {
        const auto doc = Layers(c.extra, c.current);
        const CommandFacts facts = FactsOf(doc.get());
        SCOPED_TRACE(testing::Message() << c.extra << " extra, current " << c.current);
        EXPECT_EQ(Enabled(facts, kLayerDelete), c.remove);
        EXPECT_EQ(Enabled(facts, kLayerDown), c.down);
        EXPECT_EQ(Enabled(facts, kLayerUp), c.up);
        EXPECT_EQ(Enabled(facts, kLayerShowHide), c.showHide);
        EXPECT_EQ(Checked(facts, kLayerShowHide), c.shown);
    }
}

TEST_F(CommandStatesTest, PasteNeedsThePatternFormatPastePictureAPicture) {
    auto doc = Layers(0, 0);
    Select(*doc);
    CommandFacts facts = FactsOf(doc.get());
    facts.clipboardImage = true;
    EXPECT_FALSE(Enabled(facts, kPaste));
    EXPECT_TRUE(Enabled(facts, kPastePicture));
    facts.clipboardImage = false;
    facts.clipboardPattern = true;
    EXPECT_TRUE(Enabled(facts, kPaste));
    EXPECT_FALSE(Enabled(facts, kPastePicture));
    // Without a selection the piece is centred, so the selection is not needed.
    doc->SetSelection(nullptr);
    // The new snapshot replaces the flags set by hand, so the pattern has to be set again.
    facts = FactsOf(doc.get());
    facts.clipboardPattern = true;
    EXPECT_TRUE(Enabled(facts, kPaste));
    // A picture pastes even without a project.
    const auto empty = Empty();
    facts = FactsOf(empty.get());
    facts.clipboardImage = true;
    EXPECT_TRUE(Enabled(facts, kPastePicture));
    EXPECT_FALSE(Enabled(facts, kPaste));
}

TEST_F(CommandStatesTest, SelectionCommandsOnChartCellsStayOffInPictureEditing) {
    auto doc = PictureEditing();
    // With a selection present the mode decides: the first six rows ask for kNotPictureEditing,
    // while Select None and Select Invert need just kSelection.
    Select(*doc);
    const CommandFacts facts = FactsOf(doc.get());
    for (int id :
         {kFillSelection, kSelectionByBlackwork, kSaveAsBlackwork, kSaveAsMotif, kLayerViaCopy, kLayerViaCut})
        EXPECT_FALSE(Enabled(facts, id)) << id;
    // Being on, these two also prove that the selection was read, so the results above do not come
    // from a missing one.
    for (int id : {kSelectNone, kSelectInvert})
        EXPECT_TRUE(Enabled(facts, id)) << id;
}

TEST_F(CommandStatesTest, ValuedChecksMarkExactlyTheMatchingItem) {
    const auto doc = Layers(0, 0);
    CommandFacts facts = FactsOf(doc.get());
    const struct {
        int first, last;
        int CommandFacts::*fact;
        int value0; // the fact's value for the first id
    } ranges[] = {
        {kPenWidth1, kPenWidth10, &CommandFacts::penWidth, 1},
        {kStitchBarFirst, kStitchBarLast, &CommandFacts::drawStitch, 0},
    };
    for (const auto &r : ranges)
        for (int id = r.first; id <= r.last; ++id) {
            // The third pen width is 2 past the first, so the fact becomes 1 + 2 = 3, and of all
            // ids in the range that one alone has to be checked.
            facts.*r.fact = r.value0 + id - r.first;
            for (int other = r.first; other <= r.last; ++other)
                EXPECT_EQ(Checked(facts, other), other == id) << id << " " << other;
        }
    // Written out as numbers and not taken from kToolCommands, so a wrong code in that table shows
    // here. No entry has code 8, so at that value no item matches by code.
    const std::map<int, int> tools{{kMoveLayers, 0},
                                   {kPen, 1},
                                   {kLine, 2},
                                   {kRectangle, 3},
                                   {kFilledRectangle, 4},
                                   {kEllipse, 5},
                                   {kFilledEllipse, 6},
                                   {kPickColor, 7},
                                   {kBackstitch, 9},
                                   {kShortBackstitch, 10},
                                   {kDoubleBackstitch, 11},
                                   {kShortDoubleBackstitch, 12},
                                   {kChangeThread, 13},
                                   {kEraser, 14},
                                   {kBackstitchEraser, 15},
                                   {kFrenchKnotEraser, 16},
                                   {kThread, 17},
                                   {kFrenchKnot, 18},
                                   {kAddText, 19},
                                   {kMotifBrush, 20}};
    // Move Layers is marked at 0 and at TOOL_NEUTRAL, because its row checks a fact from
    // IsNeutralTool and not one value of the tool field.
    for (int tool = 0; tool <= TOOL_NEUTRAL; ++tool) {
        facts.tool = tool;
        for (const auto &[id, code] : tools)
            EXPECT_EQ(Checked(facts, id), code == tool || (id == kMoveLayers && tool == TOOL_NEUTRAL)) << id;
    }
    const std::map<int, int> modes{{kInitialPicture, 0},
                                   {kSymbolChart, 1},
                                   {kStitchPattern, 2},
                                   {kColorBlocks, 3},
                                   {kColorBlocksSymbols, 4}};
    for (int mode = 0; mode <= 4; ++mode) {
        facts.displayMode = mode;
        for (const auto &[id, m] : modes)
            EXPECT_EQ(Checked(facts, id), m == mode) << id;
    }
    // One loop serves two pairs: round and square read the pen shape, digits and symbols the
    // asDigits flag, whose bits kAsDigits and kAsSymbols exclude each other.
    for (int shape : {0, 1}) {
        facts.penShape = shape;
        EXPECT_EQ(Checked(facts, kPenRound), shape == 1);
        EXPECT_EQ(Checked(facts, kPenSquare), shape == 0);
        facts.asDigits = shape == 1;
        EXPECT_EQ(Checked(facts, kShowAsDigits), shape == 1);
        EXPECT_EQ(Checked(facts, kShowAsSymbols), shape == 0);
    }
}

// Documents in the fixture states, with what lies outside them.
struct FixtureState {
    const char *name;
    // A maker and not a document, so that the test builds it inside its loop, after the look is
    // set, and one at a time.
    std::function<std::unique_ptr<CLacewyn40Doc>()> make;
    // The flags are given by position in the list below: shown palettes, TWAIN source, then
    // pattern and image on the clipboard.
    bool palettesShown = false;
    bool twain = false;
    bool clipboardPattern = false;
    bool clipboardImage = false;
};

class FixtureStatesTest : public StateTest, public testing::WithParamInterface<bool> {
protected:
    // Between them the states must show every rule that is not permanently on both enabled and
    // disabled; a rule added to the table may need a new state or an addition to one of these.
    std::vector<FixtureState> States() {
        return {
            {"empty", [this] { return Empty(); }},
            {"picture only", [this] { return PictureOnly(); }, false, true},
            {"picture editing, a step each way",
             [this] {
                 // Undoing what was just pushed leaves a step to redo; no other state here undoes
                 // anything, so Redo depends on this one to be seen enabled.
                 auto doc = PictureEditing();
                 doc->PushPictureUndo();
                 doc->UndoPicture();
                 return doc;
             }},
            {"base layer only",
             [this] {
                 auto doc = Layers(0, 0);
                 doc->m_nTool = TOOL_PEN;
                 doc->PushUndo();
                 return doc;
             },
             true},
            {"second of three",
             [this] {
                 auto doc = Layers(2, 1);
                 doc->m_nDisplayMode = DISPLAY_SYMBOLS;
                 // Turned to the opposite of what the fixture gives, whichever that is, so round
                 // and square each show both values.
                 doc->m_params.penShape = doc->m_params.penShape ? 0 : 1;
                 return doc;
             }},
            {"text layer",
             [this] {
                 auto doc = Layers(2, 2);
                 doc->m_pPicture = SmallPicture();
                 doc->m_nDisplayMode = DISPLAY_PICTURE;
                 return doc;
             },
             true},
            {"no current layer", [this] { return Layers(2, -1); }},
            {"selection and blob",
             [this] {
                 auto doc = Layers(1, 1);
                 Select(*doc);
                 return doc;
             },
             false, false, true},
            {"image on the clipboard", [this] { return Layers(0, 0); }, false, false, false, true},
        };
    }
};

TEST_P(FixtureStatesTest, EveryRuleFlipsAndReadingChangesNothing) {
    const bool standard = GetParam();
    SetLook(standard);
    FakeChartFrame frame;
    // The set for an id remembers which answers came up: size 1 means the same in all states, size
    // 2 that it flipped.
    std::map<int, std::set<bool>> enabled, checked;
    for (const FixtureState &state : States()) {
        auto doc = state.make();
        doc->m_pFrame = &frame;
        // The frame is shared by the states, so palettes opened for the last one have to go.
        frame.open.clear();
        if (state.palettesShown)
            for (Palette p :
                 {Palette::Colors, Palette::StitchTypes, Palette::Tools, Palette::Layers, Palette::Navigator})
                frame.open[p] = !standard || p == Palette::Layers || p == Palette::Navigator;
        // The project is saved before and after the reading; equal bytes show that working out the
        // states altered nothing that gets saved. Two of the application's options are compared
        // below for the same reason.
        QBuffer before;
        before.open(QIODevice::WriteOnly);
        WriteProject(*doc, before);
        const AppOptions options = App().Options();

        // With the standard look the frame above opens just Layers and Navigator, so the other
        // palettes have to be reported through this argument; otherwise the frame opens all five.
        CommandFacts facts = FactsOf(doc.get(), state.palettesShown && standard, state.twain);
        facts.clipboardPattern = state.clipboardPattern;
        facts.clipboardImage = state.clipboardImage;
        for (int id : CoveredIds()) {
            const CommandRuleAnswer answer = AnswerOf(facts, id);
            enabled[id].insert(answer.enabled);
            if (answer.checkable)
                checked[id].insert(answer.checked);
        }

        QBuffer after;
        after.open(QIODevice::WriteOnly);
        WriteProject(*doc, after);
        EXPECT_EQ(before.data(), after.data()) << state.name;
        EXPECT_EQ(App().Options().palettesLayers, options.palettesLayers);
        EXPECT_EQ(App().Options().winInterface, options.winInterface);
        doc->m_pFrame = nullptr;
    }
    // Only the rows that are always enabled never change.
    for (const auto &[id, values] : enabled) {
        // The first range takes in the pen widths and both pen shapes, so it rests on these ids
        // lying together, with no command between them whose state changes.
        const bool always = InRange(id, kPenWidth1, kPenSquare) ||
                            InRange(id, kStitchBarFirst, kStitchBarLast) ||
                            std::set<int>{kShowAsDigits,    kShowAsSymbols, kProperties,
                                          kPictureFromDisk, kWizard,        kContinueWizard}
                                .count(id);
        // Works in both directions: a rule that no state switches fails, and so does a permanent
        // one that differs between states.
        EXPECT_EQ(values.size(), always ? 1u : 2u) << id;
    }
    // The checks that follow the document, the frame and the palettes; the valued checks (tool,
    // pen, mode, stitch kind) are swept on their own.
    for (int id : {kEditInitialImage, kLayerShowHide, kViewColorPalette, kViewStitchTypePalette,
                   kViewToolsPalette, kViewLayersPalette, kViewNavigator, kInitialPicture, kSymbolChart,
                   kPenRound, kPenSquare, kPen, kMoveLayers})
        EXPECT_EQ(checked[id].size(), 2u) << id;
}

INSTANTIATE_TEST_SUITE_P(BothLooks, FixtureStatesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             // Takes the place of the index in the test names, so a failure tells
                             // the look.
                             return std::string(info.param ? "Standard" : "Graphical");
                         });

} // namespace
} // namespace lacewyn
