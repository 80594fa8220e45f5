/*
 * Counts the colours of pixel rows in a histogram of 16 x 16 x 16 bins and derives a palette from
 * it by median cut. A caller allocates and locks a histogram, feeds it rows, has KDDivideHistogram
 * cut the occupied bins into boxes, then passes those boxes to KDFillPalette for averaging. Both
 * later steps read the same bins, so rows added between them would change the averages but not the
 * boxes. Allocation and locking can be made to fail through the injected faults.
 */
#include <platform/kvdith/fault_injection.h>
#include <platform/kvdith/kvdith.h>

#include <algorithm>
#include <array>
#include <memory>

// data.bins is set to point at this object's own bins array, so the object must stay where it was
// allocated; a copy would still point into the first one.
struct KDHistogramObject {
    std::array<uint16_t, kKdHistogramBins> bins{};
    KDHISTOGRAMDATA data{sizeof(KDHISTOGRAMDATA), 0, nullptr};
    int locks = 0;
};

KDHISTOGRAM KDAllocDiscardableHistogram() {
    if (kvdith::FaultActive(kvdith::Fault::HistogramAllocation))
        return nullptr;
    // The nothrow form turns lack of memory into the same null answer as the injected fault.
    auto *histogram = new (std::nothrow) KDHistogramObject;
    if (histogram)
        histogram->data.bins = histogram->bins.data();
    return histogram;
}

KDHISTOGRAMDATA *KDLockHistogram(KDHISTOGRAM histogram) {
    if (!histogram || kvdith::FaultActive(kvdith::Fault::HistogramLock))
        return nullptr;
    // Locks are counted, and every lock of one histogram answers the same data pointer.
    ++histogram->locks;
    return &histogram->data;
}

void KDUnlockHistogram(KDHISTOGRAM histogram) {
    if (histogram && histogram->locks > 0)
        --histogram->locks;
}

void KDFreeHistogram(KDHISTOGRAM histogram) {
    delete histogram;
}

int KDGetRowStatistic(const uint8_t *row, int width, KDHISTOGRAMDATA *data) {
    if (!data || !data->bins || !row)
        return 0;
    for (int x = 0; x < width; ++x, row += 3) {
        // Pixels are stored blue, green, red, while KDHistogramBin takes red first, hence the
        // reversed indices.
        uint16_t &bin = data->bins[KDHistogramBin(row[2], row[1], row[0])];
        // A full bin stays at 65535; wrapping to 0 would make the most common colour look absent.
        if (bin < 0xFFFF)
            ++bin;
    }
    // The sum is taken in 64 bits and capped at INT32_MAX. A negative width adds nothing, just as
    // the loop above reads nothing.
    data->pixelCount =
        static_cast<int32_t>(std::min<int64_t>(int64_t(data->pixelCount) + std::max(width, 0), INT32_MAX));
    return 1;
}

namespace {

uint32_t BinCount(const KDHISTOGRAMDATA &data, int r, int g, int b) {
    return data.bins[b * 256 + g * 16 + r];
}

template <typename Visit> void ForEachBin(const KDHISTOGRAMBOX &box, Visit visit) {
    for (int b = box.blueMin; b <= box.blueMax; ++b)
        for (int g = box.greenMin; g <= box.greenMax; ++g)
            for (int r = box.redMin; r <= box.redMax; ++r)
                visit(r, g, b);
}

// Shrinks the box to the bins that hold pixels and counts them; false when none do.
bool Shrink(const KDHISTOGRAMDATA &data, KDHISTOGRAMBOX &box) {
    // The inverted start, minimum 16 and maximum -1, lets the first occupied bin set all six
    // limits.
    KDHISTOGRAMBOX fit{16, -1, 16, -1, 16, -1, 0};
    ForEachBin(box, [&](int r, int g, int b) {
        const uint32_t count = BinCount(data, r, g, b);
        if (!count)
            return;
        fit.redMin = std::min(fit.redMin, r);
        fit.redMax = std::max(fit.redMax, r);
        fit.greenMin = std::min(fit.greenMin, g);
        fit.greenMax = std::max(fit.greenMax, g);
        fit.blueMin = std::min(fit.blueMin, b);
        fit.blueMax = std::max(fit.blueMax, b);
        fit.count += count;
    });
    // An empty result leaves the caller's box as it was.
    if (!fit.count)
        return false;
    box = fit;
    return true;
}

bool Splittable(const KDHISTOGRAMBOX &box) {
    return box.redMax > box.redMin || box.greenMax > box.greenMin || box.blueMax > box.blueMin;
}

// Cuts the box across its longest side (red, then green, then blue on ties) where the pixels
// before the cut first reach half the box.
void Split(const KDHISTOGRAMDATA &data, KDHISTOGRAMBOX &box, KDHISTOGRAMBOX &other) {
    // Expects a shrunk box that Splittable accepts. Its two end slices then both hold pixels, so
    // neither half can come out empty.
    const int spans[3] = {box.redMax - box.redMin, box.greenMax - box.greenMin, box.blueMax - box.blueMin};
    const int axis = static_cast<int>(std::max_element(spans, spans + 3) - spans);
    int32_t KDHISTOGRAMBOX::*low[3] = {&KDHISTOGRAMBOX::redMin, &KDHISTOGRAMBOX::greenMin,
                                       &KDHISTOGRAMBOX::blueMin};
    int32_t KDHISTOGRAMBOX::*high[3] = {&KDHISTOGRAMBOX::redMax, &KDHISTOGRAMBOX::greenMax,
                                        &KDHISTOGRAMBOX::blueMax};
    std::array<uint32_t, 16> slices{};
    ForEachBin(box, [&](int r, int g, int b) {
        const int level = axis == 0 ? r : axis == 1 ? g : b;
        slices[static_cast<size_t>(level)] += BinCount(data, r, g, b);
    });
    uint64_t before = 0;
    int cut = box.*low[axis];
    // Stopping short of the last level leaves at least one slice for other. With slices of 75 at
    // level 0, 5 at level 8 and 100 at level 15, half of 180 is not reached before the end, so the
    // cut falls after level 14.
    for (int level = box.*low[axis]; level < box.*high[axis]; ++level) {
        before += slices[static_cast<size_t>(level)];
        cut = level;
        if (2 * before >= box.count)
            break;
    }
    other = box;
    box.*high[axis] = cut;
    other.*low[axis] = cut + 1;
    Shrink(data, box);
    Shrink(data, other);
}

} // namespace

int KDDivideHistogram(KDHISTOGRAMDATA *data, KDHISTOGRAMBOX *boxes, int count) {
    if (!data || !data->bins || !boxes || count < 1)
        return 0;
    count = std::min(count, kKdMaxBoxes);
    boxes[0] = {0, 15, 0, 15, 0, 15, 0};
    if (!Shrink(*data, boxes[0]))
        return 0;
    // From here on the first made boxes are shrunk, hold pixels and do not overlap; each Split
    // keeps this while adding one box.
    int made = 1;
    while (made < count) {
        // The fullest box that can still be cut; the first of equal ones.
        int chosen = -1;
        for (int i = 0; i < made; ++i)
            if (Splittable(boxes[i]) && (chosen < 0 || boxes[i].count > boxes[chosen].count))
                chosen = i;
        // Every box is down to a single bin, so fewer boxes than asked for are answered.
        if (chosen < 0)
            break;
        Split(*data, boxes[chosen], boxes[made]);
        ++made;
    }
    return made;
}

void KDFillPalette(KDHISTOGRAMDATA *data, LOGPALETTE *palette, const KDHISTOGRAMBOX *boxes, int count) {
    if (!palette)
        return;
    count = std::clamp(count, 0, kKdMaxBoxes);
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    // Without data or boxes the header is already written, but the colour entries keep their old
    // values.
    if (!data || !data->bins || !boxes)
        return;
    for (int i = 0; i < count; ++i) {
        uint64_t sums[3] = {0, 0, 0};
        uint64_t total = 0;
        ForEachBin(boxes[i], [&](int r, int g, int b) {
            const uint32_t n = BinCount(*data, r, g, b);
            // Each bin counts as its centre value: level 15 stands for 15 * 16 + 8 = 248 and level
            // 0 for 8.
            sums[0] += uint64_t(n) * (r * 16 + 8);
            sums[1] += uint64_t(n) * (g * 16 + 8);
            sums[2] += uint64_t(n) * (b * 16 + 8);
            total += n;
        });
        PALETTEENTRY &entry = palette->palPalEntry[i];
        entry = {0, 0, 0, 0};
        // A box without pixels stays black, which also avoids dividing by zero.
        if (total) {
            entry.peRed = static_cast<BYTE>(std::min<uint64_t>(255, (sums[0] + total / 2) / total));
            entry.peGreen = static_cast<BYTE>(std::min<uint64_t>(255, (sums[1] + total / 2) / total));
            entry.peBlue = static_cast<BYTE>(std::min<uint64_t>(255, (sums[2] + total / 2) / total));
        }
    }
}
