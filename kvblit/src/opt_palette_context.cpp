/*
 * Supplies an optimised palette computed from the image, and lets a caller animate palette entries
 * for a while. PaletteForOptions builds the palette through a histogram that stays locked until
 * EndPaint; RelockHistogram gets it back afterwards, and GetOptimizedPaletteData hands out the
 * saved entries. The division in boxes_ is kept because the histogram can be discarded. Animation
 * runs from BeginPaletteAnimation through AnimatePalette calls to EndPaletteAnimation, which
 * restores the saved entries.
 */
#include "device_contexts.h"
#include "row_source.h"

#include <QWidget>
#include <algorithm>
#include <platform/waitcursor/wait_cursor.h>

namespace kvblit {

// Clears all histogram state together, so that no box or flag outlives the histogram it belongs
// to.
void KV_BASE_CONTEXT_WITH_OPT_PALETTE::FreeHistogram() {
    histogram_.reset();
    histogramLocked_ = false;
    boxes_.clear();
    optimisedValid_ = false;
}

// Gathers colour statistics row by row, divides the histogram into boxes and fills the palette
// from them. A failure at any step, an unreadable row included, frees the histogram and answers
// false.
bool KV_BASE_CONTEXT_WITH_OPT_PALETTE::BuildOptimisedPalette(int count, std::vector<PALETTEENTRY> &entries) {
    platform::WaitCursor wait;
    FreeHistogram();
    try {
        histogram_.reset(KDAllocDiscardableHistogram());
        KDHISTOGRAMDATA *data = KDLockHistogram(histogram_.get());
        if (!data) {
            FreeHistogram();
            return false;
        }
        boxes_.assign(kKdMaxBoxes, KDHISTOGRAMBOX{});
        RowSource rows(image(), kReadRGB, true);
        for (int y = 0; y < image().GetH(); ++y) {
            const unsigned char *row = rows.Row(y);
            if (!row)
                throw std::runtime_error("unreadable row");
            KDGetRowStatistic(row, image().GetW(), data);
        }
        histogramLocked_ = true; // stays locked for the paint that asked for it
        // Between 16 and 256 colours are asked for, so a count of 8 becomes 16.
        const int divided = KDDivideHistogram(data, boxes_.data(), std::clamp(count, 16, 256));
        if (divided <= 0) {
            FreeHistogram();
            return false;
        }
        boxes_.resize(size_t(divided));
        LOGPALETTE filled{};
        KDFillPalette(data, &filled, boxes_.data(), divided);
        entries.assign(filled.palPalEntry, filled.palPalEntry + filled.palNumEntries);
    } catch (const std::exception &) {
        FreeHistogram();
        return false;
    }
    optimisedValid_ = true;
    return true;
}

bool KV_BASE_CONTEXT_WITH_OPT_PALETTE::RelockHistogram() {
    if (boxes_.empty()) {
        FreeHistogram();
        return false;
    }
    // The flag is tested before locking, so a histogram already held is not locked a second time;
    // EndPaint unlocks just once.
    if (!histogramLocked_ && KDLockHistogram(histogram_.get())) {
        histogramLocked_ = true;
        return true;
    }
    if (histogramLocked_)
        return true;
    // A discarded histogram is made again from the kept division.
    platform::WaitCursor wait;
    histogram_.reset(KDAllocDiscardableHistogram());
    KDHISTOGRAMDATA *data = KDLockHistogram(histogram_.get());
    if (!data) {
        FreeHistogram();
        return false;
    }
    histogramLocked_ = true;
    // Passes no palette to fill: the entries were saved when the palette was built.
    KDFillPalette(data, nullptr, boxes_.data(), 0);
    return true;
}

void KV_BASE_CONTEXT_WITH_OPT_PALETTE::EndPaint() {
    if (histogramLocked_) {
        KDUnlockHistogram(histogram_.get());
        histogramLocked_ = false;
    }
}

std::vector<PALETTEENTRY> KV_BASE_CONTEXT_WITH_OPT_PALETTE::PaletteForOptions(const KV_CDOPT &o) {
    if (!o.imagePalette && o.isOptimised()) {
        std::vector<PALETTEENTRY> entries;
        if (!BuildOptimisedPalette(int(std::min<DWORD>(o.colours, 256)), entries)) {
            // The flag tells this failure apart from a format that simply has no palette.
            optimisationFailed_ = true;
            return {};
        }
        // Kept in the context because GetOptimizedPaletteData returns a pointer to it.
        savedOptimised_.palNumEntries = WORD(entries.size());
        std::copy(entries.begin(), entries.end(), savedOptimised_.palPalEntry);
        return entries;
    }
    FreeHistogram();
    return BuildFormatPalette(o);
}

const KDLOGPALETTE *KV_BASE_CONTEXT_WITH_OPT_PALETTE::GetOptimizedPaletteData() {
    const KV_CDOPT &o = effectiveOptions();
    if (o.isOptimised()) {
        if (!optimisedValid_)
            return nullptr;
        // The rows are dithered against the histogram; one that cannot be locked ends the paint.
        if (!KDLockHistogram(histogram_.get()))
            throw kvdrawerror();
        // The lock was only a test, so it is paired at once and a lock held for the paint stays in
        // place.
        KDUnlockHistogram(histogram_.get());
        return &savedOptimised_;
    }
    // Dithering to the image's palette kind reads the context palette.
    if (o.paletteKind() == KD_KIND_IMAGE_PALETTE && HasPalette()) {
        const auto &entries = palette()->entries;
        ditherPalette_.palNumEntries = WORD(std::min<size_t>(entries.size(), 256));
        std::copy_n(entries.begin(), ditherPalette_.palNumEntries, ditherPalette_.palPalEntry);
        return &ditherPalette_;
    }
    return nullptr;
}

int KV_BASE_CONTEXT_WITH_OPT_PALETTE::BeginPaletteAnimation(QWidget *window, UINT start, UINT count,
                                                            PALETTEENTRY *out) {
    if (animating_)
        return 0;
    // Set before the repaint, which runs at once, so that paint already sees the animation state.
    animating_ = true;
    InvalidateAll();
    if (window)
        window->repaint();
    const auto *p = palette();
    if (!p || start >= p->entries.size() || count == 0) {
        animating_ = false;
        InvalidateAll();
        if (window)
            window->update();
        return 0;
    }
    // The whole palette is saved, not just the range, and EndPaletteAnimation puts all of it back.
    savedForAnimation_ = p->entries;
    // Clipped to the palette's end: 256 entries, start 250 and count 10 give 6.
    const UINT n = std::min<UINT>(count, UINT(p->entries.size()) - start);
    if (out)
        std::copy_n(p->entries.begin() + start, n, out);
    return int(n);
}

int KV_BASE_CONTEXT_WITH_OPT_PALETTE::AnimatePalette(QWidget *window, UINT start, UINT count,
                                                     PALETTEENTRY *entries) {
    if (!animating_ || !HasPalette() || !entries)
        return 0;
    auto &own = MutablePalette().entries;
    for (UINT i = 0; i < count && start + i < own.size(); ++i)
        own[start + i] = entries[i];
    if (window)
        window->update();
    return 1;
}

void KV_BASE_CONTEXT_WITH_OPT_PALETTE::EndPaletteAnimation(QWidget *window) {
    // Without a running animation nothing happens, so a stray call cannot bring back entries saved
    // earlier.
    if (!animating_)
        return;
    if (HasPalette() && !savedForAnimation_.empty())
        MutablePalette().entries = savedForAnimation_;
    animating_ = false;
    InvalidateAll();
    if (window)
        window->update();
}

} // namespace kvblit
