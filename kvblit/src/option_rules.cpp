/*
 * Settles which options a paint runs with and whether a display can show them, using the arguments
 * alone. Requests are first made concrete for the work area, and may then be reduced for displays
 * of few colours. The display questions branch on the caps in one order: palette displays first,
 * then more than 8 bits per pixel, then the low-colour rest.
 */
#include "option_rules.h"

#include <kvdith/dither.h>
#include <kvwa/work_area.h>

namespace kvblit {

KV_CDOPTFV DefaultOptions(int waType) {
    switch (waType) {
    case WA_1BIT:
        return {0, 1, 2, 2, 1};
    case WA_4BIT:
        return {1, 1, 16, 3, 1};
    case WA_8BIT:
        return {1, 1, 256, 3, 1};
    default:
        return {1, 0, 16777216, 1, 1};
    }
}

KV_CDOPT EffectiveOptions(const KV_CDOPT &requested, int waType, int waPaletteSize) {
    KV_CDOPT o = requested;
    // For example, 256 optimised colours on an 8-bit work area with 200 palette entries switch to
    // the image palette here, and the next block then turns them into the fixed record {1, 1, 256,
    // 3}.
    if (!o.imagePalette && o.isOptimised() && waType != WA_RGB && waType != WA_48RGB &&
        o.colours >= DWORD(waPaletteSize))
        o.imagePalette = 1;
    if (o.imagePalette) {
        if (waType == WA_1BIT)
            o = {0, 1, 2, 2};
        else if (waType == WA_4BIT || waType == WA_8BIT)
            o = {1, 1, waType == WA_4BIT ? 16u : 256u, 3};
        else
            o = {1, 0, 16777216, 1};
    }
    return o;
}

KV_CDOPT ReduceForLowColour(const KV_CDOPT &options) {
    const KV_CDOPT colour16{1, 0, 16, 21};
    const KV_CDOPT grey4{0, 0, 4, 18};
    if (options.imagePalette)
        return options.model == 1 ? colour16 : grey4;
    if (options.model == 1) {
        if (options.colours <= 16 && !options.isOptimised())
            return options;
        return options.paletteKind() != KD_KIND_GREY_LEVELS && options.paletteKind() != KD_KIND_GREY_PALETTE
                   ? colour16
                   : grey4;
    }
    return options.colours < 5 ? options : grey4;
}

int SvgaFastDrawAllowed(int waType, const KV_CDOPT &o) {
    if (o.imagePalette)
        return waType == WA_RGB || waType == WA_48RGB;
    return o.colours > 256 || o.isOptimised();
}

int TrueColourFastDrawAllowed(const KV_CDOPT &o) {
    return !o.imagePalette && o.isOptimised();
}

int FastDrawAllowed(const DisplayCaps &caps, int waType, const KV_CDOPT &options) {
    if (caps.palette)
        return SvgaFastDrawAllowed(waType, options);
    return caps.bitsPerPixel > 8 ? TrueColourFastDrawAllowed(options) : 0;
}

int OptionAvailable(const DisplayCaps &caps, int waType, const KV_CDOPT &o, int &supported) {
    supported = 0;
    // The return value tells whether the format is valid, while supported tells whether this
    // display shows it. On a palette display 16777216 colours can thus return 1 with supported
    // left at 0.
    if (!o.imagePalette && !KDCheckRowFormat(o.model, o.colours, o.flags))
        return 0;
    if (caps.palette)
        supported = o.imagePalette ? (waType != WA_16GRAY && waType != WA_48RGB) : o.colours <= 256;
    else if (caps.bitsPerPixel > 8)
        supported = 1;
    else if (o.imagePalette)
        supported = 0;
    else if (o.model == 1)
        supported = o.colours <= 16 && !o.isOptimised();
    else
        supported = o.colours < 5;
    return 1;
}

} // namespace kvblit
