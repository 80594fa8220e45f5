#include "device_contexts.h"

#include <QWidget>
#include <algorithm>

namespace kvblit {

bool KV_BASE_CONTEXT_WITH_OPT_PALETTE::BuildOptimisedPalette(int, std::vector<PALETTEENTRY> &) {
    // The histogram half of kvdith is not linked into this library yet: an optimised palette
    // cannot be made, and the options fall back to a fast format.
    optimisedValid_ = false;
    return false;
}

std::vector<PALETTEENTRY> KV_BASE_CONTEXT_WITH_OPT_PALETTE::PaletteForOptions(const KV_CDOPT &o) {
    if (!o.imagePalette && o.isOptimised()) {
        std::vector<PALETTEENTRY> entries;
        if (!BuildOptimisedPalette(int(std::clamp<DWORD>(o.colours, 16, 256)), entries)) {
            optimisationFailed_ = true;
            return {};
        }
        savedOptimised_.palNumEntries = WORD(entries.size());
        std::copy(entries.begin(), entries.end(), savedOptimised_.palPalEntry);
        return entries;
    }
    return BuildFormatPalette(o);
}

const KDLOGPALETTE *KV_BASE_CONTEXT_WITH_OPT_PALETTE::GetOptimizedPaletteData() {
    const KV_CDOPT &o = effectiveOptions();
    if (o.isOptimised())
        return optimisedValid_ ? &savedOptimised_ : nullptr;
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
    savedForAnimation_ = p->entries;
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
