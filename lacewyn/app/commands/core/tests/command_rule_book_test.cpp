/*
 * Checks how a command table combines its rows with a rule book that supplies states for rows
 * without rules of their own. The fixture hands the table a fake book and keeps a raw pointer to
 * it, so a test can set answers and read the recorded passes after ownership has moved. The tests
 * fix the precedence: a row's own rule beats the book, a served command needs a gate in its row,
 * and an id the book does not cover stays enabled.
 */
#include <lacewyn/command_ids.h>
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
        // An id without an entry gets a default answer, which the table takes as not covered.
        return it == answers.end() ? CommandRuleAnswer{} : it->second;
    }
    std::map<int, CommandRuleAnswer> answers;
    std::vector<Pass> passes;
};

class RuleBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FakeRuleBook>();
        // Taken before the move leaves owned empty; the table owns the book from then on, so this
        // pointer must not be deleted.
        book = owned.get();
        table.SetRuleBook(std::move(owned));
    }
    // Brings a handler and no rules, so the state has to come from the book.
    CommandRow RunOnly() {
        return {.run = [this](int id) { ran.push_back(id); }};
    }
    CommandTable table;
    FakeRuleBook *book = nullptr;
    std::vector<int> ran;
};

TEST_F(RuleBookTest, RowWithoutRulesTakesTheBooks) {
    book->answers[kPen] = {.covered = true, .enabled = false, .checkable = true, .checked = true};
    table.Register(kPen, RunOnly());
    CommandState state = table.State(kPen);
    EXPECT_TRUE(state.present);
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.checkable);
    EXPECT_TRUE(state.checked);
    EXPECT_FALSE(table.Run(kPen)); // the dispatcher asks the book again
    EXPECT_TRUE(ran.empty());

    // No update pass comes between this change and Run, so Run passes only if it reads the book
    // afresh.
    book->answers[kPen].enabled = true;
    EXPECT_TRUE(table.Run(kPen));
    EXPECT_EQ(ran, std::vector<int>{kPen});
}

TEST_F(RuleBookTest, RowsOwnRulesWin) {
    // The row says the opposite of the book on both points, so each check shows which side won.
    book->answers[kSelectAll] = {.covered = true, .enabled = false, .checkable = true, .checked = true};
    table.Register(
        kSelectAll,
        {.run = [](int) {}, .enabled = [](int) { return true; }, .checked = [](int) { return false; }});
    const CommandState state = table.State(kSelectAll);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
}

TEST_F(RuleBookTest, ServedCommandNeedsItsRowsGate) {
    book->answers[kPictureFromDisk] = {.covered = true, .needsService = true};
    book->answers[kSavePictureAs] = {.covered = true, .needsService = true};
    bool present = false;
    table.Register(kPictureFromDisk, RunOnly());
    // The two book answers are alike and only this row has a gate. It captures the flag by
    // reference, so flipping the flag later changes the state without a new registration.
    table.Register(kSavePictureAs, {.run = [](int) {}, .service = [&] { return present; }});
    EXPECT_FALSE(table.State(kPictureFromDisk).enabled); // no gate brought: the piece cannot be there
    EXPECT_FALSE(table.Run(kPictureFromDisk));
    EXPECT_FALSE(table.State(kSavePictureAs).enabled);
    present = true;
    EXPECT_TRUE(table.State(kSavePictureAs).enabled);
    EXPECT_TRUE(table.State(kSavePictureAs).present);
}

TEST_F(RuleBookTest, IdsTheBookDoesNotCoverStayEnabled) {
    table.Register(kCanvasBackground, RunOnly());
    const CommandState state = table.State(kCanvasBackground);
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checkable);
}

TEST_F(RuleBookTest, EachPassReadsTheFactsOnce) {
    // With ten actions in the menu, reading the facts once per action would record ten passes
    // where one is expected.
    for (int id = kPenWidth1; id <= kPenWidth10; ++id) {
        book->answers[id] = {.covered = true};
        table.Register(id, RunOnly());
        table.Action(id);
    }
    QMenu menu;
    QMenu *sub = menu.addMenu(QStringLiteral("&Pen"));
    for (int id = kPenWidth1; id <= kPenWidth10; ++id)
        sub->addAction(table.FindAction(id));
    table.WatchMenu(menu);
    // Lets any pass queued during the setup run now, so it cannot be recorded after the clear.
    QCoreApplication::processEvents();
    book->passes.clear();

    table.UpdateAll();
    EXPECT_EQ(book->passes, std::vector<CommandRuleBook::Pass>{CommandRuleBook::Pass::Idle});
    book->passes.clear();
    emit menu.aboutToShow();
    EXPECT_EQ(book->passes, std::vector<CommandRuleBook::Pass>{CommandRuleBook::Pass::Menu});
    book->passes.clear();
    table.Run(kPenWidth2);
    // Only the first pass is compared, so a later one recorded during Run does not fail the test.
    EXPECT_EQ(book->passes.front(), CommandRuleBook::Pass::Single);
}

} // namespace
} // namespace lacewyn
