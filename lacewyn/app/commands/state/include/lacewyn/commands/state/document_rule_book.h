#pragma once
// The rule book of the document commands for the program's command table: reads the facts once
// per pass from the document, the frame and the cached clipboard formats, and answers each id
// from the one rule table.
//
//   table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = &doc, ...}));
//   table.Register(kPaste, {.run = [&](int) { Paste(); }}); // its state comes from the table
#include <lacewyn/commands/command_rule_book.h>
#include <lacewyn/commands/state/clipboard_formats.h>
#include <lacewyn/commands/state/command_facts.h>
#include <lacewyn/commands/state/command_rules.h>

#include <memory>
#include <vector>

namespace lacewyn {

class __attribute__((visibility("default"))) DocumentRuleBook : public CommandRuleBook {
public:
    // clipboard: the cached clipboard formats, asked again when a menu opens; null: the facts'
    // sources give the clipboard (or none).
    explicit DocumentRuleBook(CommandFactsSources sources,
                              std::unique_ptr<ClipboardFormats> clipboard = nullptr);
    ~DocumentRuleBook() override;

    void BeginPass(Pass pass) override;
    CommandRuleAnswer Answer(int id) const override;
    void Prepare(std::span<const int> ids) override;
    void AnswerAll(std::span<const int> ids, std::span<CommandRuleAnswer> answers) const override;

    // The facts of the last pass.
    const CommandFacts &Facts() const { return facts_; }
    ClipboardFormats *Clipboard() const { return clipboard_.get(); }

private:
    void Read();

    const CommandRuleIndex &rules_;
    CommandFactsSources sources_;
    std::unique_ptr<ClipboardFormats> clipboard_;
    CommandFacts facts_;
    RuleInputs inputs_; // the facts as the rules read them
    // The plans of the prepared ids, by place; whole passes over other ids look each one up.
    std::span<const int> preparedIds_;
    std::vector<CommandRulePlan> plans_;
};

} // namespace lacewyn
