/*
 * Fills the facts record that the command rules are evaluated on. The record is reset, then filled
 * from the document, and after that the application's options, the bar callback and the cached
 * clipboard flags are laid over it. The order matters, because the document decides which look
 * applies and the bar step depends on that look.
 */
#include <lacewyn/commands/state/clipboard_formats.h>
#include <lacewyn/commands/state/command_facts.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

namespace {

void ReadDocumentFacts(const CLacewyn40Doc &doc, CommandFacts &facts) {
    facts.pictureEditing = doc.m_bPictureEditing != 0;
    facts.displayMode = doc.m_nDisplayMode;
    facts.chart = static_cast<bool>(doc.m_pStitchImage);
    facts.picture = static_cast<bool>(doc.m_pPicture);
    facts.editedPicture = static_cast<bool>(doc.m_pEditedPicture);
    facts.selection = doc.m_selection != nullptr;
    facts.tool = doc.m_nTool;
    facts.layerCount = doc.GetLayerCount();
    // Stops at the first layer marked current. If none is, the index stays -1 and both layer flags
    // stay false.
    for (int i = 0; i < facts.layerCount; ++i) {
        const CLayer &layer = *doc.m_layers[static_cast<size_t>(i)];
        if (!layer.current)
            continue;
        facts.currentLayer = i;
        facts.currentIsText = layer.textLayer != 0;
        facts.currentVisible = layer.visible != 0;
        break;
    }
    facts.flossesChosen = doc.m_params.flossesChosen != 0;
    facts.chartUndo = doc.CanUndo();
    facts.chartRedo = doc.CanRedo();
    facts.pictureUndo = static_cast<bool>(doc.m_pictureUndo[0]);
    facts.pictureRedo = static_cast<bool>(doc.m_pictureRedo[0]);
    facts.penWidth = doc.m_params.penWidth;
    facts.penShape = doc.m_params.penShape;
    facts.drawStitch = doc.m_params.drawStitch;
    facts.standardLook = doc.IsStandardLook();
    // Without a frame no palette counts as open.
    if (const ChartFrame *frame = doc.m_pFrame)
        for (Palette palette :
             {Palette::Colors, Palette::StitchTypes, Palette::Tools, Palette::Layers, Palette::Navigator})
            facts.paletteShown[static_cast<size_t>(palette)] = frame->IsOpen(palette);
}

} // namespace

void ReadCommandFacts(const CommandFactsSources &sources, CommandFacts &facts) {
    // Clears the last pass's values, so a source that is now absent leaves defaults behind.
    facts = CommandFacts{};
    // Serves when there is no document; otherwise the document's own look replaces it.
    facts.standardLook = App().Options().winInterface != 0;
    if (sources.doc)
        ReadDocumentFacts(*sources.doc, facts);
    // The standard look docks these three as bars of the main frame instead of floating them.
    if (facts.standardLook)
        for (Palette palette : {Palette::Colors, Palette::StitchTypes, Palette::Tools})
            facts.paletteShown[static_cast<size_t>(palette)] =
                sources.barVisible && sources.barVisible(palette);
    facts.asDigits = App().Options().symbolsAsDigits != 0;
    // Calling an empty std::function throws, so it is tested first.
    facts.twainSourceEnabled = sources.twainSourceEnabled && sources.twainSourceEnabled();
    if (sources.clipboard) {
        facts.clipboardPattern = sources.clipboard->HasPattern();
        facts.clipboardImage = sources.clipboard->HasImage();
    }
}

} // namespace lacewyn
