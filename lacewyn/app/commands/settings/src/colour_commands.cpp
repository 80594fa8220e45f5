#include <lacewyn/commands/settings/settings_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <algorithm>

namespace lacewyn {

namespace {

std::vector<int> Symbols(const FlossArray &flosses) {
    std::vector<int> symbols;
    for (const CFlossColor &floss : flosses)
        symbols.push_back(floss.symbol);
    return symbols;
}

} // namespace

// Symbols and the current colour are part of the project, so each change marks it modified;
// none of them is a chart edit, so none pushes a snapshot.

void SettingsCommands::SortSymbols() {
    const std::vector<int> before = Symbols(m_doc.m_params.flosses);
    m_doc.m_params.SortSymbolsByLightness();
    if (Symbols(m_doc.m_params.flosses) != before)
        m_doc.SetModifiedFlag();
    m_doc.Ui().UpdateCurrentColor();
    m_doc.UpdateAllViews();
}

void SettingsCommands::SelectColor() {
    CStitchParams chosen = m_doc.m_params;
    int listView = App().Options().colorsSelectionListView;
    if (!m_prompts.SelectColor(m_doc, chosen, listView))
        return;
    App().Options().colorsSelectionListView = listView;
    const bool changed = !(chosen == m_doc.m_params);
    m_doc.m_params = chosen;
    m_doc.m_params.WriteSettings();
    m_doc.m_params.BuildStitchBitmaps();
    if (changed)
        m_doc.SetModifiedFlag();
    m_doc.RefreshCurrentColor();
    m_doc.ScaleCellBitmaps();
    m_doc.Ui().UpdateCurrentColor();
}

void SettingsCommands::ChangeSymbol() {
    SymbolRequest request;
    for (const CFlossColor &floss : m_doc.m_params.flosses)
        if (floss.symbol >= 0 && floss.symbol < SymbolRequest::kFlagCount)
            request.usedFlags[static_cast<size_t>(floss.symbol)] = 1;
    request.presentSymbol = m_doc.GetCurrentSymbol();
    request.editedFloss = m_doc.m_params.currentFloss;
    FlossArray flosses = m_doc.m_params.flosses;
    if (!m_prompts.ChooseSymbol(request, flosses))
        return;
    if (Symbols(flosses) != Symbols(m_doc.m_params.flosses)) {
        // Only the symbols come back: the array the layers point at stays the same object.
        for (size_t i = 0; i < std::min(flosses.size(), m_doc.m_params.flosses.size()); ++i)
            m_doc.m_params.flosses[i].symbol = flosses[i].symbol;
        m_doc.SetModifiedFlag();
    }
    m_doc.Ui().UpdateCurrentColor();
    if (m_doc.m_nDisplayMode == DISPLAY_SYMBOLS || m_doc.m_nDisplayMode == DISPLAY_BLOCKS_SYMBOLS)
        m_doc.UpdateAllViews();
}

} // namespace lacewyn
