/*
 * Calls the exported selection functions directly and checks their return values, the text they
 * write and the state they leave in the fake host. Tools are chosen by name, settings travel as
 * raw records numbered by kind, and several tests look through the host at handlers 0 and 1 to see
 * that a setting arrived there. The fixture initialises the global selection before each test, so
 * a test that removes it has to initialise it again to go on.
 */
#include "selection_fixture.h"

#include <cstring>
#include <string>

namespace kvapi::testing {
namespace {

using GlobalSelectionExports = SelectionFixture;

TEST_F(GlobalSelectionExports, ToolItemsAndTheirNamesAndTexts) {
    // Indexes count from 0 and items from 1: index 9 gives item 10, while -1 and 10 give 0, which
    // is no item.
    for (int index = -1; index <= 10; ++index)
        EXPECT_EQ(VXGetSelectionToolItem(Site(), index), index >= 0 && index <= 9 ? index + 1 : 0);
    const char *texts[] = {"Select whole image",   "Select rectangle", "Select text area", "Select ellipse",
                           "Select line",          "Select polygon",   "Magic Wand",       "Select by pen",
                           "Select art text area", "Smart Select"};
    const char *names[] = {"Area_Whole", "Area_Rect", "Area_Text", "Area_Ellipse", "Area_Line",
                           "Area_Poly",  "Area_Wand", "Area_Pen",  "Area_NewText", "Area_SmartS"};
    for (int item = 1; item <= 10; ++item) {
        char name[20] = {}, text[52] = {};
        ASSERT_EQ(VXGetSelectionToolInfo(Site(), item, name, sizeof name, text, sizeof text), 1);
        EXPECT_STREQ(name, names[item - 1]);
        EXPECT_STREQ(text, texts[item - 1]);
    }
    // Short buffers are not an error. Each string is cut to leave room for its terminator, so 6
    // bytes hold "Area_" and 4 hold "Sma".
    char name[6] = {}, text[4] = {};
    EXPECT_EQ(VXGetSelectionToolInfo(Site(), 10, name, sizeof name, text, sizeof text), 1);
    EXPECT_STREQ(name, "Area_");
    EXPECT_STREQ(text, "Sma");
    EXPECT_EQ(VXGetSelectionToolInfo(Site(), 0, name, sizeof name, text, sizeof text), 0);
    EXPECT_EQ(VXGetSelectionToolInfo(Site(), 11, name, sizeof name, text, sizeof text), 0);
    // A buffer of size zero or a null buffer fails the whole call, even when the other buffer is
    // usable.
    EXPECT_EQ(VXGetSelectionToolInfo(Site(), 1, name, 0, text, sizeof text), 0);
    EXPECT_EQ(VXGetSelectionToolInfo(Site(), 1, name, sizeof name, nullptr, 4), 0);
}

TEST_F(GlobalSelectionExports, TheActiveNameIsCutToEveryBufferSize) {
    for (const char *tool : {"Area_Rect", "Area_Ellipse", "Area_NewText", "Area_SmartS"}) {
        ASSERT_EQ(VXSetActiveSelection(Site(), tool), 1);
        // Size 1 leaves room for the terminator alone and gives an empty string. Size 13 just
        // holds "Area_NewText", the longest name here.
        for (int size = 1; size <= 13; ++size) {
            char buffer[16];
            // The fill makes a missing terminator visible as extra x characters.
            std::memset(buffer, 'x', sizeof buffer);
            ASSERT_EQ(VXGetActiveSelection(Site(), buffer, size), 1);
            EXPECT_EQ(std::string(buffer), std::string(tool).substr(0, size_t(size - 1))) << size;
        }
    }
    char buffer[13];
    EXPECT_EQ(VXGetActiveSelection(Site(), nullptr, 13), 0);
    EXPECT_EQ(VXGetActiveSelection(Site(), buffer, 0), 0);
}

TEST_F(GlobalSelectionExports, UnknownNamesChangeNothingAndEmptySwitchesOff) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Wand"), 1);
    char buffer[13];
    // An unknown name must leave the wand active, whereas the empty name is a valid request for no
    // tool.
    EXPECT_EQ(VXSetActiveSelection(Site(), "Area_Lasso"), 0);
    VXGetActiveSelection(Site(), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Area_Wand");
    EXPECT_EQ(VXSetActiveSelection(Site(), ""), 1);
    VXGetActiveSelection(Site(), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    // Null is refused, unlike the empty string.
    EXPECT_EQ(VXSetActiveSelection(Site(), nullptr), 0);
    EXPECT_GE(selection_->selectBarUpdates, 2);
}

TEST_F(GlobalSelectionExports, TheWholeImageIsAnActionThatLeavesNoToolActive) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Rect"), 1);
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Whole"), 1);
    char buffer[13] = "x";
    ASSERT_EQ(VXGetActiveSelection(Site(), buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");
    ASSERT_NE(selection_->Selection(), nullptr);
    // The whole image is stored as an empty fragment with the inverted flag set. Code that looks
    // at the type alone would take it for nothing selected.
    EXPECT_EQ(GetFragmentType(selection_->Selection()), FRG_EMPTY);
    EXPECT_TRUE(IsFrgInverted(selection_->Selection()));
    EXPECT_EQ(selection_->paint[0], 3);
    EXPECT_EQ(selection_->paint[1], 1);
    EXPECT_TRUE(Selected(99, 0));
}

TEST_F(GlobalSelectionExports, StyleRecordsOfKindsZeroToFive) {
    // Indexed by kind + 1, so the zeros at both ends stand for the invalid kinds -1 and 6. Kind 0
    // has 60 bytes and kind 4 has 4.
    const int sizes[] = {0, 60, 16, 44, 16, 4, 12, 0};
    for (int kind = -1; kind <= 6; ++kind) {
        uint8_t record[64];
        // Each kind gets its own fill byte, 0x40 for kind 0 and 0x45 for kind 5, so records mixed
        // up between kinds would be noticed.
        std::memset(record, kind + 0x40, sizeof record);
        const bool valid = kind >= 0 && kind <= 5;
        EXPECT_EQ(VXSetGSStyleData(Site(), kind, record), valid ? 1 : 0) << kind;
        uint8_t back[64] = {};
        EXPECT_EQ(VXGetGSStyleData(Site(), kind, back), valid ? 1 : 0) << kind;
        if (!valid)
            continue;
        EXPECT_EQ(std::memcmp(back, record, size_t(sizes[kind + 1])), 0);
        // `back` starts zeroed and the fill is never zero, so a nonzero byte here means the getter
        // wrote past the record.
        EXPECT_EQ(back[sizes[kind + 1]], 0) << "no more than the record's size";
        EXPECT_EQ(selection_->styles[kind].size(), size_t(sizes[kind + 1]));
    }
    EXPECT_EQ(VXSetGSStyleData(Site(), 0, nullptr), 0);
    EXPECT_EQ(VXGetGSStyleData(Site(), 0, nullptr), 0);
}

TEST_F(GlobalSelectionExports, SmoothEdgeWidthAndWord) {
    // Five 32-bit and twelve 16-bit fields make 44 bytes, the size of a kind 2 record.
    struct ShapeRecord {
        int32_t inner, level, relative, sizeMode, unit;
        uint16_t absolute[4], percent[4], percentOf255[4];
    } record{1, 4, 0, 1, 2, {0, 0, 12, 0}, {}, {}};
    SetStyle(2, record);
    int width = -1, word = -1;
    ASSERT_EQ(VXGetGSSmoothEdge(Site(), &width, &word), 1);
    // Unit 2 picks the third absolute size, the only one that is not zero.
    EXPECT_EQ(width, 12);
    EXPECT_EQ(word, 4 * 16 + 3);
    EXPECT_EQ(VXGetGSSmoothEdge(Site(), nullptr, &word), 0);
    // An unchecked unit index would read past the sizes: outside 0..3 the call answers 0.
    record.unit = 4;
    SetStyle(2, record);
    EXPECT_EQ(VXGetGSSmoothEdge(Site(), &width, &word), 0);
}

TEST_F(GlobalSelectionExports, EdgeAntialiasingIsStoredAndWritten) {
    // The call returns the previous setting, so switching off gives 1 and switching on again gives
    // 0. Both calls write to the profile.
    EXPECT_EQ(VXEnableEdgeAntialiasing(Site(), 0), 1);
    EXPECT_EQ(VXIsEdgeAntialiasingEnabled(), 0);
    EXPECT_EQ(VXEnableEdgeAntialiasing(Site(), 1), 0);
    ASSERT_EQ(selection_->profileWrites.size(), 2u);
    EXPECT_EQ(selection_->profileWrites[0], std::make_pair(std::string("edge_antialiasing"), 0));
}

TEST_F(GlobalSelectionExports, ModesMovingAspectAndEdges) {
    // Returns the mode now in force, not the previous 0. The moving switch below does the opposite
    // and returns the old flag.
    EXPECT_EQ(VXSetSelectionMode(Site(), 3), 3);
    EXPECT_EQ(VXGetSelectionMode(), 3);
    EXPECT_EQ(VXSetSelectionMode(Site(), 3), 3);
    EXPECT_EQ(VXEnableMovingSelection(Site(), 1), 0);
    EXPECT_EQ(VXGetMovingSelectionFlag(), 1);
    // The handler stores the flag the other way round, so 0 means moving is allowed.
    EXPECT_EQ(selection_->Handler(1)->notMoving, 0);
    EXPECT_EQ(VXEnableMovingSelection(Site(), 0), 1);
    EXPECT_EQ(selection_->Handler(1)->notMoving, 1);
    EXPECT_EQ(VXSetGSAspectMode(Site(), 5, 7), 1);
    VXHideGSEdges(Site(), 1);
    EXPECT_EQ(VXIsGSEdgesHided(), 1);
    EXPECT_EQ(selection_->Handler(1)->edgesHidden, 1);
    VXHideGSEdges(Site(), 0);
}

TEST_F(GlobalSelectionExports, TunerOpensOnTheToolsPage) {
    EXPECT_EQ(VXIsGSelectionTunerDlgOpen(Site()), 0);
    ASSERT_EQ(VXOpenGSelectionTunerDlg(Site(), "Area_Wand"), 1);
    EXPECT_EQ(VXIsGSelectionTunerDlgOpen(Site()), 1);
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Line"), 1);
    // One page is shown on opening and another when the tool changes while the tuner is open: 3
    // for the wand, then 1 for the line.
    ASSERT_EQ(selection_->shownPages.size(), 2u);
    EXPECT_EQ(selection_->shownPages[0], 3);
    EXPECT_EQ(selection_->shownPages[1], 1);
}

TEST_F(GlobalSelectionExports, RemovalMakesALaterInitialisationBuildTheHandlersAgain) {
    ASSERT_NE(selection_->Handler(1), nullptr);
    VXRemoveGlobalSelection(Site());
    EXPECT_EQ(selection_->Handler(1), nullptr);
    EXPECT_EQ(selection_->Handler(0), nullptr);
    char buffer[13];
    // With the handlers gone the query fails outright, unlike the state with no active tool, where
    // it succeeds with an empty name.
    EXPECT_EQ(VXGetActiveSelection(Site(), buffer, sizeof buffer), 0);
    ASSERT_EQ(VXInitGlobalSelection(Site()), 1);
    EXPECT_NE(selection_->Handler(1), nullptr);
    EXPECT_NE(selection_->Handler(0), nullptr);
}

TEST_F(GlobalSelectionExports, DeleteAndInvertTheSelection) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Rect"), 1);
    const VXRect rect{0, 0, 10, 10};
    FRAGMENT square = CreateRectFrg(&rect, 0);
    selection_->SetSelection(square);
    DeleteFragment(square);
    VXInvertSelection(Site(), 1);
    // Inverting swaps the inside and outside of the 10 x 10 square, so (5, 5) drops out and (50,
    // 50) comes in.
    EXPECT_FALSE(Selected(5, 5));
    EXPECT_TRUE(Selected(50, 50));
    VXDeleteGlobalSelection(Site());
    EXPECT_EQ(selection_->Selection(), nullptr);
    // With nothing selected there is nothing to turn round, and paint[1] ends at 0.
    VXInvertSelection(Site(), 1);
    EXPECT_EQ(selection_->paint[1], 0);
}

} // namespace
} // namespace kvapi::testing
