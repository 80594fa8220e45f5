// The document commands' rules over documents in the states they tell apart.
#include "state_fixtures.h"

#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <QBuffer>

#include <map>
#include <set>

namespace lacewyn {
namespace {

using namespace testing_support;

constexpr int kFirstPictureCommand = 32800, kLastPictureCommand = 32817;
const std::set<int> kDrawingTools{33138, 32840, 32841, 32842, 33112, 32843, 33113, 32849, 32886,
                                  33115, 33114, 33116, 32892, 32893, 33119, 33118, 32828};

// Every id the table covers.
std::vector<int> CoveredIds() {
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
    facts.clipboardImage = true;
    const std::set<int> settingsAndModes{32857, 32820, 32837, 32823, 32821, 32836, 32835, 32869, 33056};
    const std::set<int> twain{32793, 32859, 32860, 32858};
    const std::set<int> alwaysOrWithoutRule{32880, 32881, 32894, 32895, 32867, 32771, 32883, 33109};
    for (int id : CoveredIds()) {
        const bool expected = settingsAndModes.count(id) || twain.count(id) ||
                              alwaysOrWithoutRule.count(id) || id == 32784 || InRange(id, 32870, 32879) ||
                              InRange(id, 33141, 33165);
        EXPECT_EQ(Enabled(facts, id), expected) << id;
    }
    const CommandRuleAnswer canvas = AnswerOf(facts, 33054); // no rule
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
    EXPECT_FALSE(Enabled(facts, 32856));

    doc = PictureEditing();
    doc->PushUndo();
    facts = FactsOf(doc.get());
    for (int id : kDrawingTools)
        EXPECT_FALSE(Enabled(facts, id)) << id;
    for (int id = kFirstPictureCommand; id <= kLastPictureCommand; ++id)
        EXPECT_TRUE(Enabled(facts, id)) << id;
    for (int id : {32884, 32885, 32856, 32818})
        EXPECT_TRUE(Enabled(facts, id)) << id;
    EXPECT_TRUE(Enabled(facts, 57643));  // the picture history has a step
    EXPECT_FALSE(Enabled(facts, 57644)); // the picture's redo is empty
    doc->ClearPictureUndo();
    facts = FactsOf(doc.get());
    EXPECT_FALSE(Enabled(facts, 57643)); // the chart's history does not count
    EXPECT_FALSE(Enabled(facts, 32818));
}

TEST_F(CommandStatesTest, LayerCommandsByTheCurrentLayersPlace) {
    const struct {
        int extra, current;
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
        EXPECT_EQ(Enabled(facts, 33121), c.remove);
        EXPECT_EQ(Enabled(facts, 33124), c.down);
        EXPECT_EQ(Enabled(facts, 33123), c.up);
        EXPECT_EQ(Enabled(facts, 33122), c.showHide);
        EXPECT_EQ(Checked(facts, 33122), c.shown);
    }
}

TEST_F(CommandStatesTest, PasteNeedsThePatternFormatPastePictureAPicture) {
    auto doc = Layers(0, 0);
    Select(*doc);
    CommandFacts facts = FactsOf(doc.get());
    facts.clipboardImage = true;
    EXPECT_FALSE(Enabled(facts, 57637));
    EXPECT_TRUE(Enabled(facts, 32784));
    facts.clipboardImage = false;
    facts.clipboardPattern = true;
    EXPECT_TRUE(Enabled(facts, 57637));
    EXPECT_FALSE(Enabled(facts, 32784));
    // Without a selection the piece is centred, so the selection is not needed.
    doc->SetSelection(nullptr);
    facts = FactsOf(doc.get());
    facts.clipboardPattern = true;
    EXPECT_TRUE(Enabled(facts, 57637));
    // A picture pastes even without a project.
    const auto empty = Empty();
    facts = FactsOf(empty.get());
    facts.clipboardImage = true;
    EXPECT_TRUE(Enabled(facts, 32784));
    EXPECT_FALSE(Enabled(facts, 57637));
}

TEST_F(CommandStatesTest, SelectionCommandsOnChartCellsStayOffInPictureEditing) {
    auto doc = PictureEditing();
    Select(*doc);
    const CommandFacts facts = FactsOf(doc.get());
    for (int id : {32887, 33132, 33176, 33177, 33128, 33129})
        EXPECT_FALSE(Enabled(facts, id)) << id;
    for (int id : {32782, 32783})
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
        {32870, 32879, &CommandFacts::penWidth, 1},
        {33141, 33165, &CommandFacts::drawStitch, 0},
    };
    for (const auto &r : ranges)
        for (int id = r.first; id <= r.last; ++id) {
            facts.*r.fact = r.value0 + id - r.first;
            for (int other = r.first; other <= r.last; ++other)
                EXPECT_EQ(Checked(facts, other), other == id) << id << " " << other;
        }
    const std::map<int, int> tools{{33138, 0},  {32840, 1},  {32841, 2},  {32842, 3},  {33112, 4},
                                   {32843, 5},  {33113, 6},  {32849, 7},  {32886, 9},  {33115, 10},
                                   {33114, 11}, {33116, 12}, {32888, 13}, {32892, 14}, {32893, 15},
                                   {33119, 16}, {32897, 17}, {33118, 18}, {32828, 19}, {33133, 20}};
    for (int tool = 0; tool <= TOOL_NEUTRAL; ++tool) {
        facts.tool = tool;
        for (const auto &[id, code] : tools)
            EXPECT_EQ(Checked(facts, id), code == tool || (id == 33138 && tool == TOOL_NEUTRAL)) << id;
    }
    const std::map<int, int> modes{{32834, 0}, {32836, 1}, {32835, 2}, {32869, 3}, {33056, 4}};
    for (int mode = 0; mode <= 4; ++mode) {
        facts.displayMode = mode;
        for (const auto &[id, m] : modes)
            EXPECT_EQ(Checked(facts, id), m == mode) << id;
    }
    for (int shape : {0, 1}) {
        facts.penShape = shape;
        EXPECT_EQ(Checked(facts, 32880), shape == 1);
        EXPECT_EQ(Checked(facts, 32881), shape == 0);
        facts.asDigits = shape == 1;
        EXPECT_EQ(Checked(facts, 32894), shape == 1);
        EXPECT_EQ(Checked(facts, 32895), shape == 0);
    }
}

// Documents in the fixture states, with what lies outside them.
struct FixtureState {
    const char *name;
    std::function<std::unique_ptr<CLacewyn40Doc>()> make;
    bool palettesShown = false;
    bool twain = false;
    bool clipboardPattern = false;
    bool clipboardImage = false;
};

class FixtureStatesTest : public StateTest, public testing::WithParamInterface<bool> {
protected:
    std::vector<FixtureState> States() {
        return {
            {"empty", [this] { return Empty(); }},
            {"picture only", [this] { return PictureOnly(); }, false, true},
            {"picture editing, a step each way",
             [this] {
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
    std::map<int, std::set<bool>> enabled, checked;
    for (const FixtureState &state : States()) {
        auto doc = state.make();
        doc->m_pFrame = &frame;
        frame.open.clear();
        if (state.palettesShown)
            for (Palette p :
                 {Palette::Colors, Palette::StitchTypes, Palette::Tools, Palette::Layers, Palette::Navigator})
                frame.open[p] = !standard || p == Palette::Layers || p == Palette::Navigator;
        QBuffer before;
        before.open(QIODevice::WriteOnly);
        WriteProject(*doc, before);
        const AppOptions options = App().Options();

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
        const bool always = InRange(id, 32870, 32881) || InRange(id, 33141, 33165) ||
                            std::set<int>{32894, 32895, 32867, 32771, 32883, 33109}.count(id);
        EXPECT_EQ(values.size(), always ? 1u : 2u) << id;
    }
    // The checks that follow the document, the frame and the palettes; the valued checks (tool,
    // pen, mode, stitch kind) are swept on their own.
    for (int id : {33098, 33122, 32889, 32890, 33110, 33117, 32896, 32834, 32836, 32880, 32881, 32840, 33138})
        EXPECT_EQ(checked[id].size(), 2u) << id;
}

INSTANTIATE_TEST_SUITE_P(BothLooks, FixtureStatesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Standard" : "Graphical");
                         });

} // namespace
} // namespace lacewyn
