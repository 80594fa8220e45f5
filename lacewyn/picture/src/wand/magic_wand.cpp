/*
 * Builds a selection mask of the pixels that resemble the one at (x, y). Grow creates an empty
 * mask and has ClassifyRows write 255 or 0 for each pixel by colour alone. For a contiguous
 * selection ClassifyRows also fills a work copy, WandScanFill clears the region around the seed in
 * that copy, and KeepReached removes from the mask whatever the fill left standing. The
 * two-picture entry point runs Grow on each picture with the same seed position and combines the
 * two regions in a complex fragment.
 */
#include <lacewyn/picture/magic_wand.h>

#include "wand_similarity.h"

#include <kvwa/wa_wrappers.h>
#include <platform/waitcursor/wait_cursor.h>
#include <wahelpers/wa_helpers.h>

#include <cstring>
#include <exception>
#include <memory>

namespace lacewyn {
namespace {

constexpr BITOP kWandAdd = 14;
constexpr BITOP kWandIntersect = 8;

struct WandFragmentDeleter {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using WandFragment = std::unique_ptr<FrgRecord, WandFragmentDeleter>;

// The mask's work area is given back with Release, not deleted.
struct WandWaReleaser {
    void operator()(KvWA2000::WA *wa) const { wa->Release(); }
};

// Marks the similar pixels of every row in the mask and in the fill's work copy.
bool ClassifyRows(KvWA2000::ReadWriteWA &source, const WAINFO &info, KvWA2000::WA &maskWa,
                  const WandParams &params, int x, int y, std::vector<uint8_t> &work) {
    WAPIX pixels(&source, 0);
    WAPIX mask(&maskWa, 1);
    unsigned short c0 = 0, c1 = 0, c2 = 0;
    if (!WAPixGetPixel(x, y, &c0, &c1, &c2, &pixels))
        return false;
    const wand::Similarity similarity(info.type, params, {c0, c1, c2});
    // A pixel type that is not compared counts as success: the mask stays as it was created and
    // the caller gets a fragment, not null.
    if (!similarity.Selects())
        return true;
    for (int row = 0; row < info.height; ++row) {
        uint8_t *out = mask.GetAccessToRow(row);
        if (!out)
            return false;
        if (similarity.ByIndex()) {
            // Packed indices are read through the accessor, one pixel at a time.
            for (int column = 0; column < info.width; ++column) {
                unsigned short index = 0, unused1 = 0, unused2 = 0;
                pixels.GetPixel(column, row, &index, &unused1, &unused2);
                // Indexed pixels must equal the seed's index exactly; tolerance and channel choice
                // play no part here.
                out[column] = index == similarity.SeedIndex() ? 255 : 0;
            }
        } else {
            const uint8_t *in = pixels.GetAccessToRow(row);
            if (!in)
                return false;
            similarity.Row(in, out, info.width);
        }
        // The work copy is packed at info.width bytes a row, whatever the spacing of the mask's
        // own rows, and KeepReached and WandScanFill index it the same way.
        if (!work.empty())
            std::memcpy(work.data() + size_t(row) * size_t(info.width), out, size_t(info.width));
    }
    return true;
}

// What the fill left in the work copy is cleared from the mask: the reached pixels stay.
bool KeepReached(KvWA2000::WA &maskWa, const WAINFO &info, const std::vector<uint8_t> &work) {
    WAPIX mask(&maskWa, 1);
    for (int row = 0; row < info.height; ++row) {
        uint8_t *out = mask.GetAccessToRow(row);
        if (!out)
            return false;
        const uint8_t *left = work.data() + size_t(row) * size_t(info.width);
        // A reached pixel has 0 in the copy, so 255 & 255 keeps it; a similar but unreached one
        // still has 255, so 255 & 0 drops it.
        for (int column = 0; column < info.width; ++column)
            out[column] &= static_cast<uint8_t>(~left[column]);
    }
    return true;
}

WandFragment Grow(KvWA2000::ReadWriteWA *source, const WandParams &params, int x, int y) {
    WAINFO info{};
    // The order matters: info is only meaningful once WAGetInfo succeeds, and the seed must lie
    // inside the picture before any pixel or work index is formed from it.
    if (!source || !WAGetInfo(source, &info) || x < 0 || y < 0 || x >= info.width || y >= info.height)
        return nullptr;
    try {
        const VXRect whole{0, 0, info.width, info.height};
        WandFragment mask(CreateEmptyMask(&whole));
        if (!mask)
            return nullptr;
        // Declared after mask, so it is released before the fragment is deleted on the failure
        // paths.
        const std::unique_ptr<KvWA2000::WA, WandWaReleaser> maskWa(GetMaskWA(mask.get()));
        if (!maskWa)
            return nullptr;
        // An empty vector tells ClassifyRows to skip the copy. The size is multiplied as size_t to
        // avoid int overflow, and a failed allocation ends in the catch below as null.
        std::vector<uint8_t> work(params.contiguous ? size_t(info.width) * size_t(info.height) : 0);
        if (!ClassifyRows(*source, info, *maskWa, params, x, y, work))
            return nullptr;
        if (params.contiguous) {
            WandScanFill(work, info.width, info.height, x, y);
            if (!KeepReached(*maskWa, info, work))
                return nullptr;
        }
        // The pixels were written straight into the mask's work area, so the fragment is notified
        // once they are final.
        FrgInternalDataChanged(mask.get());
        return mask;
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

FRAGMENT MagicWandSelect(KvWA2000::ReadWriteWA *wa, void * /*unused*/, const WandParams &params, int x,
                         int y) {
    const platform::WaitCursor wait;
    // Ownership of the fragment passes to the caller, as it does in MagicWandSelectTwo.
    return Grow(wa, params, x, y).release();
}

FRAGMENT MagicWandSelectTwo(KvWA2000::ReadWriteWA *first, KvWA2000::ReadWriteWA *second, void * /*unused*/,
                            const WandParams &params, int x, int y) {
    const platform::WaitCursor wait;
    WandFragment region = Grow(first, params, x, y);
    if (!region)
        return nullptr;
    const WandFragment secondRegion = Grow(second, params, x, y);
    // Without a second region the first one is returned alone, so only a failure in the first
    // picture gives null.
    if (!secondRegion)
        return region.release();
    // The second region is added to a complex fragment, so a simple mask is first wrapped as its
    // single item. If the wrapping fails, the unwrapped first region is returned.
    if (GetFragmentType(region.get()) != FRG_COMPLEX) {
        const FRGITEM item{kWandAdd, region.get()};
        WandFragment complex(CreateComplexFrg(1, &item));
        if (!complex)
            return region.release();
        region = std::move(complex);
    }
    AddToComplexFrg(region.get(), secondRegion.get(), kWandIntersect);
    return region.release();
}

} // namespace lacewyn
