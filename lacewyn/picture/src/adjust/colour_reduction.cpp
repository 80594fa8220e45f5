#include "lacewyn/picture/colour_reduction.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "lacewyn/picture/colour_histogram.h"
#include "lacewyn/picture/nearest_palette.h"
#include "masked_apply.h"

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

// The exact nearest search behind a direct-mapped memo of recent colours: a photograph repeats
// its colours often but not in runs, and each search walks many palette entries.
class MemoNearest {
public:
    explicit MemoNearest(std::span<const PALETTEENTRY> palette) : search_(palette), memo_(kSlots, kEmpty) {}

    int Find(BYTE r, BYTE g, BYTE b) {
        const uint32_t colour = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        uint32_t &slot = memo_[(colour * 2654435761u) >> (32 - kSlotBits)];
        if (slot != kEmpty && slot >> 8 == colour)
            return static_cast<int>(slot & 0xFF);
        const int index = search_.Find(r, g, b);
        slot = colour << 8 | static_cast<uint32_t>(index);
        return index;
    }

private:
    static constexpr int kSlotBits = 16;
    static constexpr size_t kSlots = size_t(1) << kSlotBits;
    // Colour in the top 24 bits, palette index (at most 255) in the low 8; white at index 255
    // looks empty and is merely searched again.
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;
    NearestPaletteSearch search_;
    std::vector<uint32_t> memo_;
};

} // namespace

KvWA2000::WA *ApplyColourReduction(const KvWA2000::WA *picture, const SelectionShape *selection,
                                   int colours) {
    OwnedWorkArea rgb = RgbCopyOf(picture);
    if (!rgb)
        return nullptr;
    colours = std::clamp(colours, kMinReduceColours, kMaxReduceColours);
    if (HasAtMostColours(*rgb, colours))
        return rgb.release();
    const auto palette = ReducedPalette(*rgb, colours);
    if (!palette)
        return nullptr;
    if (palette->empty()) // an empty histogram: nothing to map to
        return rgb.release();
    MemoNearest search(*palette);
    return ApplyMasked(rgb.get(), selection, [&](const unsigned char *s, unsigned char *d) {
        const PALETTEENTRY &entry = (*palette)[search.Find(s[2], s[1], s[0])];
        d[0] = entry.peBlue;
        d[1] = entry.peGreen;
        d[2] = entry.peRed;
    });
}
