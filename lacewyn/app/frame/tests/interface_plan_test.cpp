/*
 * Feeds PlanInterface tables of option values and document facts and compares the returned plan
 * with the expected bars, menu bar and selection item, without building a frame.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/interface_plan.h>

#include <gtest/gtest.h>

#include <set>

namespace lacewyn {
namespace {

// Bars marked Hide and bars with no entry both drop out of this set, so the tests check those two
// cases separately.
std::set<int> Shown(const InterfacePlan &plan) {
    std::set<int> ids;
    for (const auto &[id, change] : plan.bars)
        if (change == BarChange::Show)
            ids.insert(id);
    return ids;
}

TEST(InterfacePlan, StandardLookShowsBarsByDocumentState) {
    // The second flag is set for the chart alone and the fourth for editing alone; the {} row
    // below leaves the flags at their defaults.
    const DocumentFacts empty{true, false, false, false};
    const DocumentFacts picture{true, false, true, false};
    const DocumentFacts chart{true, true, true, false};
    const DocumentFacts editing{true, false, true, true};
    const struct {
        DocumentFacts doc;
        std::set<int> shown;
    } cases[] = {
        {{}, {kMainToolBar}},
        {empty, {kMainToolBar}},
        {picture, {kMainToolBar, kSelectorBar}},
        {chart, {kMainToolBar, kSelectorBar, kStitchTypeToolBar, kDrawToolBar, kColorsBar}},
        {editing, {kMainToolBar, kSelectorBar, kPictureToolBar}},
    };
    for (const auto &c : cases) {
        // Menu and graphics are both 0 here, yet the menu bar is expected: the standard look does
        // not heed them.
        const InterfacePlan plan = PlanInterface({1, 0, 0}, c.doc);
        EXPECT_EQ(Shown(plan), c.shown);
        EXPECT_TRUE(plan.menuBar);
        EXPECT_EQ(plan.selectionItem, kSelectorBarItem);
        EXPECT_EQ(plan.bars.at(kTaskBar), BarChange::Hide);
        EXPECT_EQ(plan.bars.at(kStepBar), BarChange::Hide);
        // The status bar keeps its saved visibility.
        EXPECT_EQ(plan.bars.count(kStatusBar), 0u);
    }
}

TEST(InterfacePlan, GraphicalLookFollowsMenuAndGraphics) {
    const struct {
        int menu, graph;
        bool menuBar;
        BarChange skinned;
    } cases[] = {
        {1, 1, true, BarChange::Show}, {0, 1, false, BarChange::Show}, {1, 0, true, BarChange::Hide}};
    for (const auto &c : cases) {
        // These are the facts of the chart above, which shows five bars in the standard look; here
        // those bars stay hidden.
        const InterfacePlan plan = PlanInterface({0, c.menu, c.graph}, {true, true, true, false});
        EXPECT_EQ(plan.menuBar, c.menuBar);
        EXPECT_EQ(plan.selectionItem, kSelect);
        for (int bar : {kTaskBar, kStepBar, kStatusBar})
            EXPECT_EQ(plan.bars.at(bar), c.skinned) << bar;
        for (int bar :
             {kMainToolBar, kDrawToolBar, kPictureToolBar, kSelectorBar, kStitchTypeToolBar, kColorsBar})
            EXPECT_EQ(plan.bars.at(bar), BarChange::Hide) << bar;
    }
}

} // namespace
} // namespace lacewyn
