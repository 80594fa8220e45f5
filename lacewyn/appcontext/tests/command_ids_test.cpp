/*
 * Expands the LACEWYN_COMMANDS list into a table and checks that its numbers do not clash and that
 * the stitch bar range has the expected ends.
 */
#include <lacewyn/command_ids.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lacewyn {
namespace {

struct ListedCommand {
    const char *name;
    int number;
};

#define LACEWYN_LISTED_COMMAND(name, number) ListedCommand{#name, number},
constexpr ListedCommand kListedCommands[] = {LACEWYN_COMMANDS(LACEWYN_LISTED_COMMAND)};
#undef LACEWYN_LISTED_COMMAND

TEST(CommandIds, EveryNumberHasOneName) {
    std::map<int, std::string> nameOf;
    for (const ListedCommand &command : kListedCommands) {
        // emplace leaves an existing entry alone, so on a clash it still holds the first name.
        const auto [it, added] = nameOf.emplace(command.number, command.name);
        EXPECT_TRUE(added) << command.number << " is both " << it->second << " and " << command.name;
    }
}

TEST(CommandIds, StitchBarCommandsRunFromKindZeroToTheLast) {
    // Kinds 0 to 24 make 25 commands.
    EXPECT_EQ(StitchBarCommand(0), kStitchBarFirst);
    EXPECT_EQ(StitchBarCommand(24), kStitchBarLast);
}

} // namespace
} // namespace lacewyn
