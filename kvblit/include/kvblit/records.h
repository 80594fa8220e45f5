#pragma once
// The plain records a draw context is configured with: colour and dithering options, monitor gamma.
#include <platform/win32/records.h>

struct KV_CDOPT {
    // Direct true colour without dithering.
    KV_CDOPT() = default;
    KV_CDOPT(int model, int imagePalette, DWORD colours, DWORD flags)
        : model(model), imagePalette(imagePalette), colours(colours), flags(flags) {}

    // 0 grey levels, 1 colour.
    int model = 1;
    // 1: draw with the work area's own palette.
    int imagePalette = 0;
    DWORD colours = 16777216;
    // Bits 0-2 palette kind, bits 3-7 dithering method x 8.
    DWORD flags = 1;

    int paletteKind() const { return int(flags & 7); }
    int ditherMethod() const { return int(flags >> 3); }
    bool isOptimised() const { return (flags & 6) == 6; }
    friend bool operator==(const KV_CDOPT &, const KV_CDOPT &) = default;
};

struct KV_CDOPTFV : KV_CDOPT {
    KV_CDOPTFV() = default;
    KV_CDOPTFV(const KV_CDOPT &options, int fastView) : KV_CDOPT(options), fastView(fastView) {}
    KV_CDOPTFV(int model, int imagePalette, DWORD colours, DWORD flags, int fastView)
        : KV_CDOPT(model, imagePalette, colours, flags), fastView(fastView) {}

    int fastView = 1;
    friend bool operator==(const KV_CDOPTFV &, const KV_CDOPTFV &) = default;
};

// Hundredths of the gamma exponent per channel; 100 is neutral.
struct KV_MG {
    KV_MG() = default;
    KV_MG(int red, int green, int blue) : red(red), green(green), blue(blue) {}

    int red = 100;
    int green = 100;
    int blue = 100;
    friend bool operator==(const KV_MG &, const KV_MG &) = default;
};

// A palette handed out by a context; the caller deletes it.
struct KvPalette {
    int count = 0;
    PALETTEENTRY entries[256] = {};
};

// A packed device-independent bitmap: header, then colour table, then rows.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
