#pragma once
// The one table of the document commands' states: for every command id (or range of ids) the
// rule that enables it, the rule that checks it and whether an optional piece serves it. Rules
// are plain functions over a CommandFacts record: they read, never change anything, and make no
// allocation. Commands without a row keep the default (enabled, unchecked).
#include <lacewyn/commands/command_rule_book.h>
#include <lacewyn/commands/state/command_facts.h>

#include <cstdint>
#include <span>

namespace lacewyn {

struct CommandRule {
    // value: the row's own number (a tool code, a pen width, a display mode, a palette).
    using Predicate = bool (*)(const CommandFacts &facts, int id, int value);

    int first = 0;
    int last = 0;
    int value = 0;
    Predicate enabled = nullptr; // never null
    Predicate checked = nullptr; // null: the item never carries a check mark
    bool served = false;         // an optional piece serves the command: its row brings the gate
};

// Every row by id: each id from the first row's to the last row's holds its row's place plus one
// (0: no row), so an update pass finds each command's row with one read.
struct CommandRuleIndex {
    std::span<const CommandRule> rules; // ordered by id, ranges not overlapping
    int first = 0;
    std::span<const uint16_t> rowOfId;

    const CommandRule *Find(int id) const {
        const int64_t offset = int64_t{id} - first;
        if (offset < 0 || offset >= static_cast<int64_t>(rowOfId.size()))
            return nullptr;
        const uint16_t row = rowOfId[static_cast<size_t>(offset)];
        return row ? &rules[row - 1u] : nullptr;
    }
};

__attribute__((visibility("default"))) const CommandRuleIndex &DocumentCommandRuleIndex();

inline std::span<const CommandRule> DocumentCommandRules() {
    return DocumentCommandRuleIndex().rules;
}
// The row covering id; null when there is none.
inline const CommandRule *FindDocumentCommandRule(int id) {
    return DocumentCommandRuleIndex().Find(id);
}
// The row's answer for id over the facts; an uncovered answer without a row.
inline CommandRuleAnswer AnswerCommandRule(const CommandRule *rule, const CommandFacts &facts, int id) {
    if (!rule)
        return {};
    const bool enabled = rule->enabled(facts, id, rule->value);
    const bool checkable = rule->checked != nullptr;
    const bool checked = checkable && rule->checked(facts, id, rule->value);
    return {.covered = true,
            .enabled = enabled,
            .checkable = checkable,
            .checked = checked,
            .needsService = rule->served};
}

} // namespace lacewyn
