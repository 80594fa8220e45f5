/*
 * Measures a device or the primary screen into a DisplayCaps record, and maps such a record to the
 * context kind that paints on it.
 */
#include "display_caps.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace kvblit {

ContextKind ChooseContextKind(const DisplayCaps &caps) {
    // The palette flag wins over depth: 8 bits with a palette give Svga, without one Vga.
    if (caps.palette)
        return ContextKind::Svga;
    return caps.bitsPerPixel < 9 ? ContextKind::Vga : ContextKind::TrueColour;
}

const DisplayCaps &LoadedDisplayCaps() {
    static const DisplayCaps caps = [] {
        DisplayCaps c;
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
            c.bitsPerPixel = std::max(1, QGuiApplication::primaryScreen()->depth());
        return c;
    }();
    return caps;
}

DisplayCaps CapsOfDC(const KvDC &dc) {
    DisplayCaps c;
    c.palette = dc.isPaletteDevice();
    c.bitsPerPixel = dc.bitsPerPixel();
    c.paletteSize = dc.paletteSize();
    c.reserved = std::min(dc.reserved(), 256);
    return c;
}

} // namespace kvblit
