#include <lacewyn/commands/command_table.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace lacewyn {
namespace {

// A book whose answers a test sets per id, recording the passes it was asked to read.
class FakeRuleBook : public CommandRuleBook {
public:
    void BeginPass(Pass pass) override { passes.push_back(pass); }
    CommandRuleAnswer Answer(int id) const override {
        const auto it = answers.find(id);
        return it == answers.end() ? CommandRuleAnswer{} : it->second;
    }
    std::map<int, CommandRuleAnswer> answers;
    std::vector<Pass> passes;
};

class RuleBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FakeRuleBook>();
        book = owned.get();
        table.SetRuleBook(std::move(owned));
    }
    CommandRow RunOnly() {
        return {.run = [this](int id) { ran.push_back(id); }};
    }
    CommandTable table;
    FakeRuleBook *book = nullptr;
    std::vector<int> ran;
};

TEST_F(RuleBookTest, RowWithoutRulesTakesTheBooks) {
    book->answers[32840] = {.covered = true, .enabled = false, .checkable = true, .checked = true};
    table.Register(32840, RunOnly());
    CommandState state = table.State(32840);
    EXPECT_TRUE(state.present);
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.checkable);
    EXPECT_TRUE(state.checked);
    EXPECT_FALSE(table.Run(32840)); // the dispatcher asks the book again
    EXPECT_TRUE(ran.empty());

    book->answers[32840].enabled = true;
    EXPECT_TRUE(table.Run(32840));
    EXPECT_EQ(ran, std::vector<int>{32840});
}

TEST_F(RuleBookTest, RowsOwnRulesWin) {
    book->answers[32781] = {.covered = true, .enabled = false, .checkable = true, .checked = true};
    table.Register(
        32781,
        {.run = [](int) {}, .enabled = [](int) { return true; }, .checked = [](int) { return false; }});
    const CommandState state = table.State(32781);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
}

TEST_F(RuleBookTest, ServedCommandNeedsItsRowsGate) {
    book->answers[32771] = {.covered = true, .needsService = true};
    book->answers[32844] = {.covered = true, .needsService = true};
    bool present = false;
    table.Register(32771, RunOnly());
    table.Register(32844, {.run = [](int) {}, .service = [&] { return present; }});
    EXPECT_FALSE(table.State(32771).enabled); // no gate brought: the piece cannot be there
    EXPECT_FALSE(table.Run(32771));
    EXPECT_FALSE(table.State(32844).enabled);
    present = true;
    EXPECT_TRUE(table.State(32844).enabled);
    EXPECT_TRUE(table.State(32844).present);
}

TEST_F(RuleBookTest, IdsTheBookDoesNotCoverStayEnabled) {
    table.Register(33054, RunOnly());
    const CommandState state = table.State(33054);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checkable);
}

TEST_F(RuleBookTest, EachPassReadsTheFactsOnce) {
    for (int id = 32870; id <= 32879; ++id) {
        book->answers[id] = {.covered = true};
        table.Register(id, RunOnly());
        table.Action(id);
    }
    QMenu menu;
    QMenu *sub = menu.addMenu(QStringLiteral("&Pen"));
    for (int id = 32870; id <= 32879; ++id)
        sub->addAction(table.FindAction(id));
    table.WatchMenu(menu);
    QCoreApplication::processEvents();
    book->passes.clear();

    table.UpdateAll();
    EXPECT_EQ(book->passes, std::vector<CommandRuleBook::Pass>{CommandRuleBook::Pass::Idle});
    book->passes.clear();
    emit menu.aboutToShow();
    EXPECT_EQ(book->passes, std::vector<CommandRuleBook::Pass>{CommandRuleBook::Pass::Menu});
    book->passes.clear();
    table.Run(32871);
    EXPECT_EQ(book->passes.front(), CommandRuleBook::Pass::Single);
}

} // namespace
} // namespace lacewyn
