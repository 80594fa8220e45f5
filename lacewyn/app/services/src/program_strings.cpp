/*
 * Builds the program's string table at compile time, sorted by id so that it can be searched, and
 * hands out a view of it that stays valid for the whole run.
 */
#include <lacewyn/services/program_strings.h>

#include <algorithm>
#include <array>

namespace lacewyn {
namespace {

constexpr auto kProgramStrings = [] {
    std::array entries{
#define LW_STRING(id, text) platform::KvModuleString{id, text},
#include "all_strings.inc"
#undef LW_STRING
    };
    std::ranges::sort(entries, {}, &platform::KvModuleString::id);
    return entries;
}();
// After the sort only equal ids can break the strict order, so a duplicate stops the build.
static_assert(platform::IsStrictlySorted(kProgramStrings), "two strings.inc lines give the same string id");

} // namespace

std::span<const platform::KvModuleString> ProgramStrings() {
    return kProgramStrings;
}

} // namespace lacewyn
