#pragma once
// The main frame's side of the document commands' states: which of its bars stand for the
// palettes in the standard look, and the rule book of its command table.
#include <lacewyn/document/view/chart_frame.h>

#include <functional>

namespace lacewyn {

class CLacewyn40Doc;
class CMainFrame;

// The standard look's bar of the colours (kColorsBar), stitch-type (kStitchTypeToolBar) or tools
// (kDrawToolBar) palette; 0 for the palettes that always float.
int PaletteBarId(Palette palette);
// Whether the frame shows the palette's bar. A bar's visibility is "not hidden": a frame that was
// never shown has no visible children yet.
bool IsPaletteBarVisible(const CMainFrame &frame, Palette palette);

// Gives the frame's command table the document commands' rule book, with the application's
// clipboard and, when given, the TWAIN source-enabled query.
void InstallCommandStates(CMainFrame &frame, const CLacewyn40Doc &doc,
                          std::function<bool()> twainSourceEnabled = {});

} // namespace lacewyn
