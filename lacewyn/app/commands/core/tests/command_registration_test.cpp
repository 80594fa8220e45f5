// A family's registrations: every row reaches the table, ranges included, and a family runs its
// own commands past the rules with the table's failure handling.
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_registration.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace lacewyn {
namespace {

// The rows cover a command its own rule disables, a range of ten ids, a handler that throws and a
// row without a handler. The recording lambdas hold this, so the family must outlive the rows and
// tables that run them.
struct RegistrationFamily {
    std::vector<int> ran;
    std::vector<CommandRegistration> Registrations() {
        return {
            {kCopy, {.run = [this](int id) { ran.push_back(id); }, .enabled = [](int) { return false; }}},
            {kPenWidth1, {.run = [this](int id) { ran.push_back(id); }}, kPenWidth10},
            {kPaste, {.run = [](int) { throw std::runtime_error("the clipboard is gone"); }}},
            {kCut, {}},
        };
    }
};

TEST(CommandRegistration, EveryRowAndRangeReachesTheTable) {
    RegistrationFamily family;
    CommandTable table;
    RegisterCommands(table, family.Registrations());
    // The range is probed at its first id, inside it and at its last id, so an error at either end
    // shows.
    for (int id : {kCopy, kPenWidth1, kPenWidth1 + 4, kPenWidth10, kPaste, kCut})
        EXPECT_TRUE(table.Has(id)) << id;
    EXPECT_FALSE(table.Has(kSelectAll));
    EXPECT_TRUE(table.Run(kPenWidth1 + 4));
    EXPECT_FALSE(table.Run(kCopy)); // its own rule disables it
    EXPECT_EQ(family.ran, std::vector<int>{kPenWidth1 + 4});
    // The ids are already taken, so registering the same family again throws.
    EXPECT_THROW(RegisterCommands(table, family.Registrations()), std::logic_error);
}

TEST(CommandRegistration, IdsListRangesInFull) {
    RegistrationFamily family;
    const std::vector<int> ids = RegisteredIds(family.Registrations());
    // kCopy gives 1, the pen widths 10, kPaste 1 and kCut 1, which makes 13 in row order.
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids.front(), kCopy);
    EXPECT_EQ(ids[1], kPenWidth1);
    EXPECT_EQ(ids[10], kPenWidth10);
    EXPECT_EQ(ids.back(), kCut);
}

TEST(CommandRegistration, RunningAFamilysCommandSkipsItsRulesAndReportsFailures) {
    RegistrationFamily family;
    std::vector<std::pair<int, QString>> reports;
    const CommandFailureReport report = [&](int id, const QString &message) {
        reports.emplace_back(id, message);
    };
    const std::vector<CommandRegistration> rows = family.Registrations();
    // The rule of kCopy answers false, yet the handler runs: RunRegistered goes straight to the
    // row, where the table's Run would refuse.
    EXPECT_TRUE(RunRegistered(rows, kCopy, report));
    EXPECT_TRUE(RunRegistered(rows, kPenWidth10, report));
    EXPECT_EQ(family.ran, (std::vector<int>{kCopy, kPenWidth10}));
    // A handler that throws still counts as run, so the answer is true and the message goes to the
    // report.
    EXPECT_TRUE(RunRegistered(rows, kPaste, report));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, kPaste);
    EXPECT_EQ(reports[0].second, QStringLiteral("the clipboard is gone"));
    EXPECT_FALSE(RunRegistered(rows, kCut, report)); // present, but its piece has no handler yet
    EXPECT_FALSE(RunRegistered(rows, kSelectAll, report));
}

} // namespace
} // namespace lacewyn
