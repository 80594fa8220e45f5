/*
 * Connects a main frame's command table to the facts its rule book needs: the document, the
 * visibility of the docked bars and the optional TWAIN query.
 */
#include <lacewyn/commands/view/frame_command_states.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/state/clipboard_formats.h>
#include <lacewyn/commands/state/document_rule_book.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_frame.h>

namespace lacewyn {

int PaletteBarId(Palette palette) {
    switch (palette) {
    case Palette::Colors:
        return kColorsBar;
    case Palette::StitchTypes:
        return kStitchTypeToolBar;
    case Palette::Tools:
        return kDrawToolBar;
    default:
        return 0;
    }
}

bool IsPaletteBarVisible(const CMainFrame &frame, Palette palette) {
    const int id = PaletteBarId(palette);
    // Id 0 skips the lookup, so a palette without a bar reports false, as does a bar the frame
    // does not have.
    const QWidget *bar = id ? frame.Bar(id) : nullptr;
    return bar && !bar->isHidden();
}

void InstallCommandStates(CMainFrame &frame, const CLacewyn40Doc &doc,
                          std::function<bool()> twainSourceEnabled) {
    // The document and the frame are kept by address, so both must stay alive as long as the rule
    // book is used.
    CommandFactsSources sources{
        .doc = &doc,
        .barVisible = [&frame](Palette palette) { return IsPaletteBarVisible(frame, palette); },
        .twainSourceEnabled = std::move(twainSourceEnabled)};
    frame.Commands().SetRuleBook(
        std::make_unique<DocumentRuleBook>(std::move(sources), std::make_unique<ClipboardFormats>()));
}

} // namespace lacewyn
