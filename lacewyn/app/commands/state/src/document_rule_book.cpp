/*
 * Answers questions about command states from one snapshot of the document: BeginPass takes it and
 * answers hold to it until the next pass, so a changed document shows only after BeginPass.
 * Prepare looks up the rules for a list of ids once, and AnswerAll reuses them.
 */
#include <lacewyn/commands/state/clipboard_formats.h>
#include <lacewyn/commands/state/command_rules.h>
#include <lacewyn/commands/state/document_rule_book.h>

namespace lacewyn {

DocumentRuleBook::DocumentRuleBook(CommandFactsSources sources, std::unique_ptr<ClipboardFormats> clipboard)
    : rules_(DocumentCommandRuleIndex()), sources_(std::move(sources)), clipboard_(std::move(clipboard)) {
    if (clipboard_)
        sources_.clipboard = clipboard_.get();
    Read();
}

DocumentRuleBook::~DocumentRuleBook() = default;

void DocumentRuleBook::Read() {
    ReadCommandFacts(sources_, facts_);
    inputs_ = RuleInputsOf(facts_);
}

void DocumentRuleBook::BeginPass(Pass pass) {
    // Only an opening menu may wait for the clipboard's owner; idle passes use the cached flags.
    if (pass == Pass::Menu && clipboard_)
        clipboard_->Refresh();
    Read();
}

CommandRuleAnswer DocumentRuleBook::Answer(int id) const {
    return AnswerCommandRule(rules_.Find(id), inputs_, id);
}

void DocumentRuleBook::Prepare(std::span<const int> ids) {
    preparedIds_ = ids;
    plans_.clear();
    plans_.reserve(ids.size());
    for (int id : ids)
        plans_.push_back(CommandRulePlan::Of(rules_.Find(id), id));
}

void DocumentRuleBook::AnswerAll(std::span<const int> ids, std::span<CommandRuleAnswer> answers) const {
    // Lists are compared by address and length, not content: the prepared list must stay in place
    // unchanged, or the plans answer for its old ids. Any other list takes the general way.
    if (ids.data() != preparedIds_.data() || ids.size() != preparedIds_.size())
        return CommandRuleBook::AnswerAll(ids, answers);
    for (size_t i = 0; i < plans_.size(); ++i)
        answers[i] = plans_[i].Answer(inputs_);
}

} // namespace lacewyn
