// The floating palettes and the main frame's bars as the document shows, hides and refreshes
// them. Without a frame every call does nothing.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/chart_frame.h>

#include <stdexcept>

namespace lacewyn {

namespace {

// Shows a floating palette that is not open, or destroys one that is.
void ShowFloating(ChartFrame &frame, Palette palette, CLacewyn40Doc &doc, bool show) {
    // A palette already in the wanted state is left alone, so repeated calls neither open it twice
    // nor destroy it twice.
    if (show && !frame.IsOpen(palette))
        frame.ShowPalette(palette, doc);
    else if (!show && frame.IsOpen(palette))
        frame.DestroyPalette(palette);
}

// Ties a palette to the method that shows it and to the option that remembers it, so the loops
// below need no case for each palette. A new palette needs a row here, or EntryOf throws for it.
struct PaletteEntry {
    Palette palette;
    void (CLacewyn40Doc::*show)(bool);
    int AppOptions::*keptOpen; // the PALETTES setting
};

// Every palette, in the order they open.
constexpr PaletteEntry kPalettes[] = {
    {Palette::Tools, &CLacewyn40Doc::ShowToolsPalette, &AppOptions::palettesTools},
    {Palette::Layers, &CLacewyn40Doc::ShowLayersPalette, &AppOptions::palettesLayers},
    {Palette::Navigator, &CLacewyn40Doc::ShowNavigator, &AppOptions::palettesNavigator},
    {Palette::StitchTypes, &CLacewyn40Doc::ShowStitchTypePalette, &AppOptions::palettesStitches},
    {Palette::Colors, &CLacewyn40Doc::ShowColorsPalette, &AppOptions::palettesColors},
};

const PaletteEntry &EntryOf(Palette palette) {
    for (const PaletteEntry &entry : kPalettes)
        if (entry.palette == palette)
            return entry;
    throw std::invalid_argument("not a palette");
}

} // namespace

void CLacewyn40Doc::ShowPalette(Palette palette, bool show) {
    (this->*EntryOf(palette).show)(show);
}

// Answers a reference into the application's options, so a caller can change the setting through
// it as well as read it.
int &CLacewyn40Doc::PaletteKeptOpen(Palette palette) {
    return App().Options().*EntryOf(palette).keptOpen;
}

void CLacewyn40Doc::ShowColorsPalette(bool show) {
    if (!m_pFrame)
        return;
    // In the standard look the colours sit in a bar of the frame instead of a floating palette.
    // The colours are refreshed after the bar is shown and also after it is hidden.
    if (IsStandardLook()) {
        m_pFrame->ShowColorsBar(show);
        RefreshColors();
        return;
    }
    ShowFloating(*m_pFrame, Palette::Colors, *this, show);
}

void CLacewyn40Doc::ShowStitchTypePalette(bool show) {
    if (!m_pFrame)
        return;
    if (IsStandardLook()) {
        m_pFrame->ShowStitchTypeToolBar(show);
        RefreshColors();
        return;
    }
    ShowFloating(*m_pFrame, Palette::StitchTypes, *this, show);
}

void CLacewyn40Doc::ShowToolsPalette(bool show) {
    if (!m_pFrame)
        return;
    if (IsStandardLook())
        m_pFrame->ShowDrawToolBar(show);
    else
        ShowFloating(*m_pFrame, Palette::Tools, *this, show);
}

void CLacewyn40Doc::ShowLayersPalette(bool show) {
    if (m_pFrame)
        ShowFloating(*m_pFrame, Palette::Layers, *this, show);
}

void CLacewyn40Doc::ShowNavigator(bool show) {
    if (m_pFrame)
        ShowFloating(*m_pFrame, Palette::Navigator, *this, show);
}

// Does nothing outside the standard look, so callers need not check the look themselves.
void CLacewyn40Doc::ShowSelectorBar(bool show) {
    if (m_pFrame && IsStandardLook())
        m_pFrame->ShowSelectorBar(show);
}

// Only opens palettes: one whose setting is zero is skipped, not closed. The layout update passes
// false, which leaves the navigator as it is, while RestorePaletteWindows passes true.
void CLacewyn40Doc::ShowPalettesKeptOpen(bool navigator) {
    AppOptions &options = App().Options();
    for (const PaletteEntry &entry : kPalettes)
        if ((navigator || entry.palette != Palette::Navigator) && options.*entry.keptOpen)
            (this->*entry.show)(true);
    if (options.palettesSelector)
        ShowSelectorBar(true);
}

// The kept-open settings are not touched, so ShowPalettesKeptOpen can bring the same palettes back
// when a chart is shown again.
void CLacewyn40Doc::HideChartPalettes() {
    for (const PaletteEntry &entry : kPalettes)
        if (entry.palette != Palette::Navigator)
            (this->*entry.show)(false);
}

// Without a stitch image there is no chart to work on, and no palette is opened.
void CLacewyn40Doc::RestorePaletteWindows() {
    if (m_pStitchImage)
        ShowPalettesKeptOpen(true);
}

void CLacewyn40Doc::RefreshPaletteWindows() {
    if (!m_pFrame)
        return;
    // These three have bars in the frame in the standard look, so floating windows left from the
    // other look are destroyed. Navigator and Layers float in both looks and only take on the new
    // skin.
    if (IsStandardLook())
        for (Palette palette : {Palette::Colors, Palette::StitchTypes, Palette::Tools})
            if (m_pFrame->IsOpen(palette))
                m_pFrame->DestroyPalette(palette);
    for (Palette palette : {Palette::Navigator, Palette::Layers})
        if (m_pFrame->IsOpen(palette))
            m_pFrame->ApplySkinToPalette(palette);
}

void CLacewyn40Doc::RefreshCurrentColor() {
    if (!m_pFrame)
        return;
    m_pFrame->UpdateCurrentColor();
    // The floating colours palette is used only outside the standard look; the frame's own current
    // colour is updated in both.
    if (!IsStandardLook() && m_pFrame->IsOpen(Palette::Colors))
        m_pFrame->UpdateColorsPaletteSelection();
}

void CLacewyn40Doc::RefreshNavigator() {
    if (m_pFrame && m_pFrame->IsOpen(Palette::Navigator))
        m_pFrame->UpdateNavigatorFromView();
}

void CLacewyn40Doc::UpdateToolsPalette() {
    if (!m_pFrame)
        return;
    if (m_pFrame->IsOpen(Palette::Tools))
        m_pFrame->SetToolsPaletteCurrent(m_nTool);
    // Runs even when the tools palette is closed, since the selector choice belongs to the frame.
    m_pFrame->ClearSelectorChoice();
}

// Unlike UpdateToolsPalette, this hands the palette -1 instead of m_nTool and leaves the selector
// choice alone.
void CLacewyn40Doc::ResetTool() {
    m_nTool = TOOL_NEUTRAL;
    if (m_pFrame && m_pFrame->IsOpen(Palette::Tools))
        m_pFrame->SetToolsPaletteCurrent(-1);
}

} // namespace lacewyn
