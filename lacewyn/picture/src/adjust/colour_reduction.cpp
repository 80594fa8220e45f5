#include "lacewyn/picture/colour_reduction.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "lacewyn/picture/colour_histogram.h"
#include "masked_apply.h"
#include <platform/kvdith/nearest_grid.h>

namespace lacewyn {

namespace {

struct FreeHistogram {
    void operator()(KDHistogramObject *histogram) const { KDFreeHistogram(histogram); }
};

// The filled entries of the reduced palette; nothing when the histogram fails.
std::optional<std::vector<PALETTEENTRY>> ReducedPalette(const KvWA2000::WA &rgb, int colours) {
    std::unique_ptr<KDHistogramObject, FreeHistogram> histogram(KDAllocDiscardableHistogram());
    if (!histogram)
        return std::nullopt;
    KDHISTOGRAMDATA *data = KDLockHistogram(histogram.get());
    if (!data)
        return std::nullopt;
    const bool popular = colours < kPopularPickBelow;
    std::optional<std::vector<PALETTEENTRY>> palette;
    if (ComputeColorHistogram(&rgb, data, popular ? 1 : 0)) {
        LOGPALETTE record{};
        record.palVersion = 0x300;
        record.palNumEntries = static_cast<WORD>(colours);
        int filled = colours;
        if (popular) {
            PickPopularColors(data, &record, nullptr, colours);
        } else {
            // Fewer boxes than colours leave the rest of the record black: only the boxes count.
            filled = KDDivideHistogram(data, HistogramBoxes.data(), colours);
            KDFillPalette(data, &record, HistogramBoxes.data(), filled);
        }
        palette.emplace(record.palPalEntry, record.palPalEntry + std::max(filled, 0));
    }
    KDUnlockHistogram(histogram.get());
    return palette;
}

// Whether the picture holds at most `colours` distinct colours; then they are their own best
// palette, which the binned histogram could only approximate. Stops at the first colour too many.
bool HasAtMostColours(const KvWA2000::WA &rgb, int colours) {
    std::unordered_set<uint32_t> seen;
    auto read = rgb.GetReadAccess();
    for (int y = 0; y < rgb.GetH(); ++y) {
        const unsigned char *row = read->GetReadRow(y);
        if (!row)
            continue;
        for (int x = 0; x < rgb.GetW(); ++x, row += 3)
            if (seen.insert(row[0] | row[1] << 8 | row[2] << 16).second && int(seen.size()) > colours)
                return false;
    }
    return true;
}

} // namespace

OwnedWorkArea ApplyColourReduction(const KvWA2000::WA *picture, const SelectionShape *selection,
                                   int colours) {
    OwnedWorkArea rgb = RgbCopyOf(picture);
    if (!rgb)
        return nullptr;
    colours = std::clamp(colours, kMinReduceColours, kMaxReduceColours);
    if (HasAtMostColours(*rgb, colours))
        return rgb;
    const auto palette = ReducedPalette(*rgb, colours);
    if (!palette)
        return nullptr;
    if (palette->empty()) // an empty histogram: nothing to map to
        return rgb;
    NearestGrid search(*palette);
    return ApplyMasked(rgb.get(), selection, [&](const unsigned char *s, unsigned char *d) {
        const PALETTEENTRY &entry = (*palette)[search.Find(s[2], s[1], s[0])];
        d[0] = entry.peBlue;
        d[1] = entry.peGreen;
        d[2] = entry.peRed;
    });
}

} // namespace lacewyn
