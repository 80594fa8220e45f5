#pragma once
// The one table of the document commands' states: for every command id (or range of ids) the
// rule that enables it, the rule that checks it and whether an optional piece serves it. Rules
// are plain functions over a CommandFacts record: they read, never change anything, and make no
// allocation. Commands without a row keep the default (enabled, unchecked).
#include <lacewyn/commands/command_rule_book.h>
#include <lacewyn/commands/state/command_facts.h>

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

// Every row, ordered by id, ranges not overlapping.
__attribute__((visibility("default"))) std::span<const CommandRule> DocumentCommandRules();
// The row covering id; null when there is none.
__attribute__((visibility("default"))) const CommandRule *FindDocumentCommandRule(int id);
// The row's answer for id over the facts; an uncovered answer without a row.
__attribute__((visibility("default"))) CommandRuleAnswer AnswerCommandRule(const CommandRule *rule,
                                                                           const CommandFacts &facts, int id);

} // namespace lacewyn
