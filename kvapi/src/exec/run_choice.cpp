/*
 * Settles from a tool's parameters what a run works on: the method flags, the output, an optional
 * second output, the selection and the rectangle to go through. The choosers return an error code,
 * 0 for success, together with their result, and report failures through RunError. The flags from
 * ChooseMethod decide in ChooseOutput whether a missing output may be created. For other methods,
 * and for the second output and the selection, the run mode parameter decides what is acceptable.
 */
#include "run_choice.h"

#include "../site_private.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstring>

using KvWA2000::WA;

namespace kvapi::exec {
namespace {

constexpr char kSource[] = "Toolexec.cpp";

// The order must match the positions TypeIndex returns.
constexpr std::array<const char *, kKvImageTypeCount> kTypeNames = {
    "1-bit monochrome", "4-bit paletted", "8-bit paletted",  "8-bit grey",
    "24-bit truecolor", "16-bit grey",    "48-bit truecolor"};

int RunMode(const ToolParamsAccess &params) {
    return params.Int(kKvRunModeParam);
}

// The screen's logical pixels per inch, 96 without a screen.
POINT ScreenDpi() {
    // The cast gives null when there is no application object or it has no GUI, so such processes
    // get 96 as well.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        gui && gui->primaryScreen())
        return {qRound(gui->primaryScreen()->logicalDotsPerInchX()),
                qRound(gui->primaryScreen()->logicalDotsPerInchY())};
    return {96, 96};
}

// Index palettes of a new output: -20, else the input's of the same type, else black.
std::array<PALETTEENTRY, 256> NewPalette(const ToolParamsAccess &params, int type, const WA *input) {
    // Starts as all zeros, which is the black palette when neither source applies.
    std::array<PALETTEENTRY, 256> palette{};
    const int entries = type == 2 ? 16 : 256;
    // A list shorter than the palette is ignored as a whole, not used in part.
    if (params.Count(kKvNewPaletteParam) >= entries) {
        for (int i = 0; i < entries; ++i) {
            // The lowest byte is red: 0x00332211 becomes red 0x11, green 0x22, blue 0x33.
            const uint32_t colour = params.UInt(kKvNewPaletteParam, i);
            palette[i] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour >> 16), 0};
        }
    } else if (input && input->GetType() == type) {
        input->GetPaletteEntries(0, static_cast<unsigned short>(entries), palette.data());
    }
    return palette;
}

// Size, resolution and type each have their own fallbacks, so an input is required only when the
// size or the type cannot be had otherwise.
OutputChoice NewOutput(const ToolParamsAccess &params, const SIZE *fallbackSize) {
    KV_SITE *site = params.Site();
    WaPtr input = params.WorkArea(kKvInputParam);
    const POINT size = params.Point(kKvNewSizeParam);
    int width = size.x, height = size.y;
    // The size parameter counts only if both sides are positive. Next comes the caller's fallback
    // size, then the input's size.
    if ((!params.Has(kKvNewSizeParam) || width <= 0 || height <= 0) && fallbackSize) {
        width = fallbackSize->cx;
        height = fallbackSize->cy;
    } else if (!params.Has(kKvNewSizeParam) || width <= 0 || height <= 0) {
        if (!input)
            return {RunError(site, kKvErrNoInput, __LINE__), nullptr};
        width = input->GetW();
        height = input->GetH();
    }
    const uint32_t resolution = params.UInt(kKvNewResolutionParam);
    // The low 16 bits are horizontal and the high 16 vertical: 0x012C0060 means 96 by 300. If
    // either half is zero, both are dropped in favour of the input's resolution.
    int xDpi = resolution & 0xffff, yDpi = resolution >> 16;
    if (!params.Has(kKvNewResolutionParam) || xDpi == 0 || yDpi == 0) {
        xDpi = input ? input->GetXRes() : 0;
        yDpi = input ? input->GetYRes() : 0;
        if (xDpi == 0 || yDpi == 0) {
            const POINT screen = ScreenDpi();
            // Each axis is filled on its own, so an input with only a horizontal resolution keeps
            // it and takes just the vertical one from the screen.
            xDpi = xDpi ? xDpi : screen.x;
            yDpi = yDpi ? yDpi : screen.y;
        }
    }
    int type = params.Has(kKvNewTypeParam) ? params.Int(kKvNewTypeParam) : 0;
    if (!params.Has(kKvNewTypeParam)) {
        if (!input)
            return {RunError(site, kKvErrNoInput, __LINE__), nullptr};
        type = input->GetType();
    }
    WaPtr output;
    try {
        // Only the two paletted types are created with a palette.
        if (type == 2 || type == 4) {
            const auto palette = NewPalette(params, type, input.get());
            output = Adopt(new WA(type, width, height, palette.data()));
        } else {
            output = Adopt(new WA(type, width, height));
        }
    } catch (...) {
        return {RunError(site, kKvErrOutOfMemory, __LINE__), nullptr};
    }
    output->SetXRes(xDpi);
    output->SetYRes(yDpi);
    // Stored under the parameter ChooseOutput looks at first, so a later choice can find this
    // output rather than create another.
    if (const int code = params.SetWorkArea(kKvOutputParam, output.get()))
        return {code, nullptr};
    return {0, output};
}

} // namespace

// Returns the code it was given, so callers can report and return in one expression.
int RunError(KV_SITE *site, int code, int line, bool keep) {
    VXErrorCode(site, code, kSource, line, keep);
    return code;
}

// The position serves both kTypeNames and a tool's capsFlags, so the order here, in the names and
// in the flags must stay the same. Type 16 and unlisted types share position 4.
int TypeIndex(int type) {
    switch (type) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 32:
        return 5;
    case 64:
        return 6;
    default:
        return 4;
    }
}

std::string ToolDisplayName(KV_SITE *site, KV_TOOL *tool) {
    // Zero-filled, so a lookup that writes nothing gives an empty name.
    char name[51] = {};
    VXGetRegToolMenuName(site, KvToolKey(tool->toolId & 0xffff), kKvKeyNumber, name, sizeof name);
    return name;
}

// If the first flags hold a method kind other than 0 or 1, they apply to every image type and no
// input is needed. Otherwise the flags are picked by the input's type; type 32, for example, uses
// capsFlags[5].
MethodChoice ChooseMethod(KV_SITE *site, KV_TOOL *tool, const KV_REGTOOLINFO &info) {
    const uint32_t first = info.capsFlags[0];
    if ((first & kKvMethodKindMask) != 0 && (first & kKvMethodKindMask) != 1)
        return {0, first};
    WaPtr input = ToolParamsAccess(site, tool).WorkArea(kKvInputParam);
    if (!input)
        return {RunError(site, kKvErrNoInput, __LINE__), 0};
    const int type = input->GetType();
    // imageTypes is a bit set in which the type number itself is the bit.
    if (!(info.imageTypes & type)) {
        // Both names must be in place before the error that refers to them is raised.
        VXSetErrorString(site, 0, ToolDisplayName(site, tool).c_str());
        VXSetErrorString(site, 1, kTypeNames[TypeIndex(type)]);
        return {RunError(site, kKvErrImageTypeNamed, __LINE__), 0};
    }
    return {0, info.capsFlags[TypeIndex(type)]};
}

OutputChoice ChooseOutput(const ToolParamsAccess &params, uint32_t method, const SIZE *fallbackSize) {
    KV_SITE *site = params.Site();
    // This kind of method may make its own output, so the run mode is not looked at.
    if ((method & kKvMethodKindMask) == 1) {
        if (WaPtr output = params.WorkArea(kKvOutputParam))
            return {0, output};
        return NewOutput(params, fallbackSize);
    }
    switch (RunMode(params)) {
    case kKvRunShared:
    case kKvRunSharedToo:
        if (WaPtr output = params.WorkArea(kKvOutputParam))
            return {0, output};
        // Without a separate output, the shared modes write into the input itself.
        if (WaPtr input = params.WorkArea(kKvInputParam))
            return {0, input};
        return {RunError(site, kKvErrNoInput, __LINE__), nullptr};
    case kKvRunMovedCopy:
        if (WaPtr output = params.WorkArea(kKvOutputParam))
            return {0, output};
        return {RunError(site, kKvErrNoOutput, __LINE__), nullptr};
    default:
        return {RunError(site, kKvErrRunMode, __LINE__), nullptr};
    }
}

// A missing second output is an error only if reportMissing is set; otherwise the code is 0 with a
// null work area, so callers must test the pointer too. An unknown run mode is reported either
// way.
OutputChoice ChooseSecondOutput(const ToolParamsAccess &params, bool reportMissing) {
    KV_SITE *site = params.Site();
    switch (RunMode(params)) {
    case kKvRunShared:
    case kKvRunSharedToo:
        if (WaPtr second = params.WorkArea(kKvCoverageParam))
            return {0, second};
        if (WaPtr second = params.WorkArea(kKvCoverageFallbackParam))
            return {0, second};
        return {reportMissing ? RunError(site, kKvErrNoInput, __LINE__) : 0, nullptr};
    case kKvRunMovedCopy:
        if (WaPtr second = params.WorkArea(kKvCoverageParam))
            return {0, second};
        return {reportMissing ? RunError(site, kKvErrNoOutput, __LINE__) : 0, nullptr};
    default:
        return {RunError(site, kKvErrRunMode, __LINE__), nullptr};
    }
}

FragmentChoice ChooseFragment(const ToolParamsAccess &params) {
    KV_SITE *site = params.Site();
    const int mode = RunMode(params);
    if (mode != kKvRunShared && mode != kKvRunMovedCopy && mode != kKvRunSharedToo)
        return {RunError(site, kKvErrRunMode, __LINE__), nullptr};
    // The moved-copy mode asks for a copy because it is the one that changes the fragment's origin
    // below.
    const bool copy = mode == kKvRunMovedCopy;
    FragmentPtr fragment = params.Fragment(kKvOverridingSelectionParam, copy);
    // The overriding selection wins; the ordinary one is used only when it is absent.
    if (!fragment)
        fragment = params.Fragment(kKvSelectionParam, copy);
    if (!fragment)
        return {RunError(site, kKvErrNoFragment, __LINE__), nullptr};
    if (copy) {
        const POINT origin = params.Point(kKvFragmentOriginParam);
        SetFragmentOriginPoint(fragment.get(), &origin);
    }
    return {0, std::move(fragment)};
}

// An empty rectangle means there is nothing to process. With bounds from 10 to 20, margin 15 and
// an output 30 wide, the columns become -5 to 35, or 0 to 30 when clipped. Clipping without an
// output leaves nothing.
RECT RunRect(FRAGMENT fragment, const WA *output, int margin, bool clip) {
    const RECT whole{0, 0, output ? output->GetW() : 0, output ? output->GetH() : 0};
    // An inverted fragment covers what lies outside its shape, so its bounds are no limit; margin
    // and clip play no part here.
    if (fragment && IsFrgInverted(fragment))
        return whole;
    VXRect bound{};
    if (!fragment || !GetFragmentBoundRect(fragment, &bound))
        return {};
    RECT rect{};
    VXRectToRect(&rect, &bound);
    rect.left -= margin;
    rect.top -= margin;
    rect.right += margin;
    rect.bottom += margin;
    if (clip) {
        rect.left = std::max(rect.left, whole.left);
        rect.top = std::max(rect.top, whole.top);
        rect.right = std::min(rect.right, whole.right);
        rect.bottom = std::min(rect.bottom, whole.bottom);
    }
    // Clipping can push left past right, so such results are turned into the plain zero rectangle.
    if (IsEmptyRect(rect))
        return {};
    return rect;
}

} // namespace kvapi::exec
