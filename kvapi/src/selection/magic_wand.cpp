/*
 * Builds the selection for a wand click by marking the pixels of similar colour, optionally
 * keeping just the region joined to the seed, and then cutting away what the layer mask leaves
 * uncovered. A click is first turned into a document point and then into a picture pixel by adding
 * the image origin. If that pixel lies outside the picture or under zero coverage, the same mask
 * building runs on a document-sized map of the layer's coverage instead of on the colours. Steps
 * report a wand code, and a caller's result is filled in only when all of them succeed.
 */
#include "magic_wand.h"

#include "wa_holders.h"
#include "wand_fill.h"

#include "../error_messages.h"

#include <platform/waitcursor/wait_cursor.h>
#include <wahelpers/wa_helpers.h>

#include <cstring>
#include <memory>

namespace kvapi::selection {
namespace {

using KvWA2000::WA;

constexpr int kRoundingForWand = 32;
constexpr int kProgressTextId = 1021;
constexpr int32_t kLayerMaskUnused = 0x100000;
constexpr BITOP kCopyCode = 14;
// The fixed style for fills over layer coverage, where the user's wand settings play no part.
constexpr WandStyle kCoverageStyle{1, 1, 0, kWandRed | kWandGreen | kWandBlue};

bool WandInside(POINT p, int width, int height) {
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
}

WAINFO WandInfoOf(const WA *wa) {
    // A null work area gives a zeroed record, so its size is 0 by 0 and every point counts as
    // outside it.
    WAINFO info{};
    if (wa)
        WAGetInfo(wa, &info);
    return info;
}

// The mask's rows, addressed through a writable accessor; null when that cannot be made.
PixHeld WritableRows(WA *wa) {
    return PixHeld(wa ? WAPixCreate(wa, 1) : nullptr);
}

// Fills the mask row by row: the seed's colour is read once, then WandSimilarity compares each
// picture row with it and writes the matching mask row. Picture and mask must have the same size,
// since one height and width drive both.
int MarkSimilar(KV_SITE *site, WA *picture, WA *maskWa, POINT seed, const WandStyle &style,
                intptr_t progress) {
    const WAINFO info = WandInfoOf(picture);
    const PixHeld pictureRows(WAPixCreate(picture, 0));
    const PixHeld maskRows = WritableRows(maskWa);
    if (!pictureRows || !maskRows)
        return kWandFailed;
    unsigned short c0 = 0, c1 = 0, c2 = 0;
    if (!WAPixGetPixel(seed.x, seed.y, &c0, &c1, &c2, pictureRows.get()))
        return kWandFailed;
    const WandSimilarity similarity(info.type, style, {c0, c1, c2});
    for (int y = 0; y < info.height; ++y) {
        const uint8_t *pixels = WAPixRowAddress(y, pictureRows.get());
        uint8_t *mask = WAPixRowAddress(y, maskRows.get());
        if (!pixels || !mask)
            return kWandFailed;
        similarity.Row(pixels, mask, info.width);
        // A non-zero answer from the host stops the work between rows. With progress 0 the host is
        // not asked at all.
        if (progress && VXProcessAbortProc(site, progress, y, info.height))
            return kWandAborted;
    }
    return kWandDone;
}

// mask = mask AND NOT (what the fill left of a copy): only the seed's region stays.
int KeepConnected(WA *maskWa, int width, int height, POINT seed) {
    const VXRect whole{0, 0, width, height};
    // The fill needs a scratch mask because it clears what it reaches. The real mask has to stay
    // intact until the two are compared.
    const FragmentRef copy(CreateEmptyMask(&whole));
    const WaHeld copyWa(copy ? GetMaskWA(copy.get()) : nullptr);
    const PixHeld copyRows = WritableRows(copyWa.get());
    const PixHeld maskRows = WritableRows(maskWa);
    if (!copyRows || !maskRows)
        return kWandFailed;
    for (int y = 0; y < height; ++y) {
        const uint8_t *from = WAPixRowAddress(y, maskRows.get());
        uint8_t *to = WAPixRowAddress(y, copyRows.get());
        if (!from || !to)
            return kWandFailed;
        // Masks hold one byte per pixel, so width is also the byte count of a row.
        std::memcpy(to, from, size_t(width));
    }
    // Clears the region reached from the seed in the copy, so what is left there is similar in
    // colour but not connected.
    const int code = ScanFillClear([&](int y) { return WAPixRowAddress(y, copyRows.get()); }, width, height,
                                   seed.x, seed.y);
    if (code)
        return code;
    for (int y = 0; y < height; ++y) {
        uint8_t *mask = WAPixRowAddress(y, maskRows.get());
        const uint8_t *left = WAPixRowAddress(y, copyRows.get());
        if (!mask || !left)
            return kWandFailed;
        // Where the fill cleared the copy, ~0 is 255 and the mask byte stays. Elsewhere both bytes
        // are equal, and v & ~v is 0, so the pixel drops out.
        for (int x = 0; x < width; ++x)
            mask[x] &= static_cast<uint8_t>(~left[x]);
    }
    return kWandDone;
}

int ClearOutsideLayer(WA *maskWa, WA *layerMask, int width, int height) {
    const WAINFO layer = WandInfoOf(layerMask);
    const PixHeld layerRows(WAPixCreate(layerMask, 0));
    const PixHeld maskRows = WritableRows(maskWa);
    if (!layerRows || !maskRows)
        return kWandFailed;
    for (int y = 0; y < height; ++y) {
        uint8_t *mask = WAPixRowAddress(y, maskRows.get());
        // The layer mask may be smaller than the picture. Rows and columns beyond it count as
        // uncovered and are cleared.
        const uint8_t *cover = y < layer.height ? WAPixRowAddress(y, layerRows.get()) : nullptr;
        if (!mask)
            return kWandFailed;
        // Coverage acts as a yes or no here: a pixel under coverage 1 keeps its full mask value,
        // and just 0 removes it.
        for (int x = 0; x < width; ++x)
            if (!cover || x >= layer.width || cover[x] == 0)
                mask[x] = 0;
    }
    return kWandDone;
}

// A layer mask that decides what the layer covers: 8-bit grey, of a layer whose flags leave it in use.
WaHeld ActiveLayerMask(KV_SITE *site, void *document) {
    const int layer = VXGetActiveLayer(site, document);
    if (layer < 0)
        return nullptr;
    // Null means no layer mask limits the wand: there is no active layer, its flags cannot be
    // read, or they mark the mask as unused.
    int32_t flags = 0;
    if (!VXGetLayerPSDFlags(site, document, layer, &flags) || (flags & kLayerMaskUnused))
        return nullptr;
    return WaHeld(static_cast<WA *>(VXGetLayerMaskWA(site, document, layer)));
}

int MaskWithProgress(KV_SITE *site, WA *picture, WA *layerMask, POINT seed, const WandStyle &style,
                     FragmentRef &result) {
    const int progress = VXOpenProgressIndicator1(site, LibraryString(kProgressTextId));
    // The code is held back until the indicator is closed, so an aborted or failed fill closes it
    // as well.
    const int code = MakeWandMask(site, picture, layerMask, seed, style, progress, result);
    VXCloseProgressIndicator(site, progress);
    return code;
}

// The result cut to its bound rectangle, when that is smaller than the mask.
FragmentRef CroppedToBound(FragmentRef mask) {
    VXRect bound{}, rect{};
    // The mask comes back uncut when either rectangle cannot be read, when the bound is empty, or
    // when it already fills the mask in both directions. Being smaller in one direction is enough
    // to crop.
    if (!GetFragmentBoundRect(mask.get(), &bound) || !GetMaskRect(mask.get(), &rect) ||
        (bound.width >= rect.width && bound.height >= rect.height) || bound.width <= 0 || bound.height <= 0)
        return mask;
    const platform::WaitCursor wait;
    FragmentRef cropped(CreateMaskIndirect(mask.get(), &bound));
    // A failed crop costs nothing but the saving in size, since the whole mask is still a valid
    // result.
    return cropped ? std::move(cropped) : std::move(mask);
}

// The transparent area around the click: the connected area of equal layer coverage.
FragmentRef OutsideLayer(KV_SITE *site, WA *picture, WA *layerMask, POINT origin, SIZE document,
                         POINT point) {
    const WAINFO info = WandInfoOf(picture);
    FragmentRef coverage;
    // Coverage is placed at minus the origin to go from picture to document coordinates. With
    // origin (-10, -5) its corner lands at (10, 5). Without a layer mask the picture's full
    // rectangle is the covered area.
    if (layerMask) {
        const WaHeld copy(static_cast<WA *>(WADuplicate(layerMask)));
        coverage.reset(copy ? CreateMaskUsingWA(copy.get(), -origin.x, -origin.y) : nullptr);
    } else {
        const VXRect rect{-origin.x, -origin.y, info.width, info.height};
        coverage.reset(CreateRectFrg(&rect, 0));
    }
    const VXRect whole{0, 0, document.cx, document.cy};
    const FragmentRef canvas(CreateEmptyMask(&whole));
    if (!coverage || !canvas || !PutFragmentToMask(canvas.get(), coverage.get(), kCopyCode))
        return nullptr;
    const WaHeld canvasWa(GetMaskWA(canvas.get()));
    FragmentRef result;
    // The canvas starts at (0, 0) of the document, so the document point itself is the seed and
    // the result needs no shift afterwards.
    if (MaskWithProgress(site, canvasWa.get(), nullptr, point, kCoverageStyle, result) != kWandDone)
        return nullptr;
    return CroppedToBound(std::move(result));
}

WandStyle StyleOfWand() {
    WandStyle style{};
    // A copy of the stored record, so a change to the wand's settings does not reach a fill
    // already under way.
    std::memcpy(&style, State().styles.Record(kStyleWand), sizeof style);
    return style;
}

} // namespace

int MakeWandMask(KV_SITE *site, WA *picture, WA *layerMask, POINT seed, const WandStyle &style,
                 intptr_t progress, FragmentRef &result) {
    const WAINFO info = WandInfoOf(picture);
    if (!picture || !WandInside(seed, info.width, info.height))
        return kWandFailed;
    const VXRect whole{0, 0, info.width, info.height};
    FragmentRef mask(CreateEmptyMask(&whole));
    const WaHeld maskWa(mask ? GetMaskWA(mask.get()) : nullptr);
    if (!maskWa)
        return kWandFailed;
    // The steps run in this order on one mask, each only if the one before succeeded. Connection
    // is decided before the layer cut, so two covered areas joined through uncovered pixels of
    // similar colour both stay selected.
    int code = MarkSimilar(site, picture, maskWa.get(), seed, style, progress);
    if (code == kWandDone && style.contiguous)
        code = KeepConnected(maskWa.get(), info.width, info.height, seed);
    if (code == kWandDone && layerMask)
        code = ClearOutsideLayer(maskWa.get(), layerMask, info.width, info.height);
    if (code == kWandDone) {
        // The pixels were written straight into the work area, so the fragment is told of it
        // before anyone else uses it. On any other code the caller's result stays untouched.
        FrgInternalDataChanged(mask.get());
        result = std::move(mask);
    }
    return code;
}

FragmentRef WandSelection(KV_SITE *site, QWidget *window, POINT client) {
    POINT point = client;
    VXClientToWA(site, window, &point, kRoundingForWand);
    // The releaser carries the site, so the document is given back on every return below.
    const DocumentRef document(VXGetImageObj(site, window), DocumentReleaser{site});
    if (!document)
        return nullptr;
    const SIZE size = VXGetDocSize(site, document.get());
    if (!WandInside(point, size.cx, size.cy))
        return nullptr;
    const WaHeld picture(static_cast<WA *>(VXGetImageWA(site, window, 0)));
    if (!picture)
        return nullptr;
    const POINT origin = VXGetImageOrg(site, window);
    // With origin (-10, -5), document point (30, 20) is picture pixel (20, 15).
    const POINT seed{point.x + origin.x, point.y + origin.y};
    const WAINFO info = WandInfoOf(picture.get());
    WaHeld layerMask = ActiveLayerMask(site, document.get());
    // ClearOutsideLayer reads one byte per pixel, so a layer mask of another type is dropped and
    // the wand goes by the picture alone.
    if (layerMask && WandInfoOf(layerMask.get()).type != WA_GRAY)
        layerMask.reset();
    bool transparent = !WandInside(seed, info.width, info.height);
    if (!transparent && layerMask) {
        const PixHeld rows(WAPixCreate(layerMask.get(), 0));
        unsigned short cover = 1, unused = 0;
        // If the coverage cannot be read, the click counts as being on the layer and the colour
        // fill goes ahead.
        transparent =
            rows && WAPixGetPixel(seed.x, seed.y, &cover, &unused, &unused, rows.get()) && cover == 0;
    }
    if (transparent)
        return OutsideLayer(site, picture.get(), layerMask.get(), origin, size, point);
    FragmentRef result;
    if (MaskWithProgress(site, picture.get(), layerMask.get(), seed, StyleOfWand(), result) != kWandDone)
        return nullptr;
    VXRect bound{};
    GetFragmentBoundRect(result.get(), &bound);
    // The mask was made in picture pixels. Taking the origin off again brings its bound back to
    // document coordinates, the reverse of how the seed was found.
    const POINT moved{bound.x - origin.x, bound.y - origin.y};
    SetFragmentOriginPoint(result.get(), &moved);
    return result;
}

} // namespace kvapi::selection
