#pragma once
// What a display can show, and which context class paints on it.
#include <kvblit/kvdc.h>

namespace kvblit {

struct DisplayCaps {
    bool palette = false;
    int bitsPerPixel = 32;
    int paletteSize = 0;
    int reserved = 0;
};

enum class ContextKind { Svga, Vga, TrueColour };

// The one rule: palette displays get the palette class, other displays of up to 8 bits the
// low-colour class, the rest the true-colour class.
ContextKind ChooseContextKind(const DisplayCaps &caps);
// The primary screen's capabilities, measured on first need and never again (32-bit true
// colour when no GUI application exists).
const DisplayCaps &LoadedDisplayCaps();
// A device's capabilities, measured on the spot.
DisplayCaps CapsOfDC(const KvDC &dc);

} // namespace kvblit
