#pragma once
// Everything the document commands' rules read, taken in one go at the start of an update pass:
// flags, counts and the current layer's place from one walk of the layer list, with no
// allocation, so every rule of the pass is a few comparisons over this record.
#include <lacewyn/document/view/chart_frame.h>

#include <array>
#include <functional>

namespace lacewyn {

class CLacewyn40Doc;
class ClipboardFormats;

inline constexpr int kPaletteCount = 5;

struct CommandFacts {
    bool pictureEditing = false; // picture-editing mode is on
    int displayMode = 0;         // 0 initial picture ... 4 colour blocks with symbols
    bool chart = false;          // the document holds a stitch image
    bool picture = false;        // the document holds a picture
    bool editedPicture = false;  // the picture being edited exists
    bool selection = false;
    int tool = 0;
    int currentLayer = -1; // index in the layer list, -1 when no layer is current
    int layerCount = 0;
    bool currentIsText = false;
    bool currentVisible = false;
    bool flossesChosen = false;
    bool chartUndo = false;
    bool chartRedo = false;
    bool pictureUndo = false;
    bool pictureRedo = false;
    bool twainSourceEnabled = false;
    int penWidth = 0;
    int penShape = 0;
    int drawStitch = 0;
    bool asDigits = false;
    bool standardLook = true;
    // Standard look: the colours, stitch-type and tools bars are visible; the layers palette and
    // navigator (and, in the graphical look, all five) are open floating windows. By Palette.
    std::array<bool, kPaletteCount> paletteShown{};
    bool clipboardPattern = false; // the clipboard offers the program's own pattern format
    bool clipboardImage = false;   // the clipboard offers a picture

    bool HasCurrentLayer() const { return currentLayer >= 0; }
    // Drawing on the chart is possible.
    bool CanDraw() const { return !pictureEditing && displayMode != 0 && chart; }
    bool Shown(Palette palette) const { return paletteShown[static_cast<size_t>(palette)]; }
};

// Where the facts outside the document come from. Every member may be null: no document, an
// empty clipboard, hidden bars, no TWAIN source enabled.
struct CommandFactsSources {
    const CLacewyn40Doc *doc = nullptr;
    const ClipboardFormats *clipboard = nullptr;
    // Whether the standard look's bar of the colours, stitch-type or tools palette is visible.
    std::function<bool(Palette)> barVisible{};
    std::function<bool()> twainSourceEnabled{};
};

// Fills facts from the sources; allocates nothing.
void ReadCommandFacts(const CommandFactsSources &sources, CommandFacts &facts);

} // namespace lacewyn
