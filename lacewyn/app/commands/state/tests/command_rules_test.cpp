/*
 * Checks what finding a rule by id rests on: rows rise in id order, each range is the right way
 * round, and no id belongs to two rows.
 */
#include <lacewyn/commands/state/command_rules.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

TEST(CommandRules, RowsAreOrderedAndDoNotOverlap) {
    const auto rules = DocumentCommandRules();
    ASSERT_FALSE(rules.empty());
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_LE(rules[i].first, rules[i].last);
        EXPECT_NE(rules[i].enabled, nullptr);
        if (i > 0) {
            EXPECT_GT(rules[i].first, rules[i - 1].last);
        }
    }
}

} // namespace
} // namespace lacewyn
