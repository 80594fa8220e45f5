#include <lacewyn/commands/state/clipboard_formats.h>
#include <lacewyn/commands/state/command_rules.h>
#include <lacewyn/commands/state/document_rule_book.h>

namespace lacewyn {

DocumentRuleBook::DocumentRuleBook(CommandFactsSources sources, std::unique_ptr<ClipboardFormats> clipboard)
    : sources_(std::move(sources)), clipboard_(std::move(clipboard)) {
    if (clipboard_)
        sources_.clipboard = clipboard_.get();
    ReadCommandFacts(sources_, facts_);
}

DocumentRuleBook::~DocumentRuleBook() = default;

void DocumentRuleBook::BeginPass(Pass pass) {
    // Only an opening menu may wait for the clipboard's owner; idle passes use the cached flags.
    if (pass == Pass::Menu && clipboard_)
        clipboard_->Refresh();
    ReadCommandFacts(sources_, facts_);
}

CommandRuleAnswer DocumentRuleBook::Answer(int id) const {
    return AnswerCommandRule(FindDocumentCommandRule(id), facts_, id);
}

} // namespace lacewyn
