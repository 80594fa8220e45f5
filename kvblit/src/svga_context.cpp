/*
 * Draws on a display with a hardware palette: chooses options the display can show, keeps a
 * palette for them and hands out 8-bit strips. PrepareForPaint settles the effective options first
 * and then calls BuildPalette if anything the palette depends on has changed; SetupStripFormat
 * turns the result into a colour table. RealizePalette and OnPaletteChanged share a counter of
 * palette changes that were answered without a full repaint.
 */
#include "device_contexts.h"
#include "option_rules.h"
#include "palette_reduce.h"

#include <QWidget>

namespace kvblit {

KV_SVGACONTEXT::KV_SVGACONTEXT(WA *image, KV_REDRAWNTF *target, const DisplayCaps &caps)
    : KV_BASE_CONTEXT_WITH_OPT_PALETTE(image, target), caps_(caps) {}

int KV_SVGACONTEXT::IsFastDrawAllowed(const KV_CDOPT &options) {
    return SvgaFastDrawAllowed(image().GetType(), options);
}

int KV_SVGACONTEXT::PrepareForPaint() {
    int note = 0;
    // Palette changes answered since the last paint are cleared here and reported as bit 1, even
    // when the palette itself is kept.
    if (backgroundRealisations_) {
        backgroundRealisations_ = 0;
        note = 1;
    }
    KV_CDOPT &o = Effective();
    const int type = image().GetType();
    const bool fastView = GetDrawOptions().fastView != 0;
    const bool wantsFewer = o.colours > 256 || (o.isOptimised() && fastView);
    if (type == WA_1BIT) {
        if (wantsFewer)
            o = KV_CDOPT(0, 1, 2, 2);
    } else if (type == WA_4BIT || type == WA_8BIT || type == WA_GRAY || type == WA_16GRAY) {
        const bool indexed = type == WA_4BIT || type == WA_8BIT;
        if (wantsFewer)
            o = KV_CDOPT(indexed ? 1 : 0, 1, type == WA_4BIT ? 16 : 256, indexed ? 3 : 2);
    } else {
        if (o.colours > 256)
            o = KV_CDOPT(1, 0, DWORD(std::max(2, caps_.paletteSize - caps_.reserved - 1)), 15);
        // This sees the options substituted just above, so a true-colour request under fast view
        // can also end up here.
        if (o.isOptimised() && fastView)
            o = kUniform216Bayer;
    }
    bool rebuild =
        Changed(kPaletteInvalid) || Changed(kGammaChanged) || Changed(kEverythingInvalid) || !HasPalette();
    if (o.isOptimised()) {
        // A failed optimisation is not retried on each paint, only after the transform or the
        // image bits change or when the palette has to be rebuilt anyway.
        if (optimisationFailed_ && (Changed(kTransformChanged) || Changed(kImageBitsInvalid)))
            rebuild = true;
        if (rebuild)
            optimisationFailed_ = false;
        // A palette that would otherwise be kept still needs its histogram locked again. If that
        // fails, the fixed palette replaces it, which forces a rebuild.
        if (!rebuild && !optimisationFailed_ && !RelockHistogram()) {
            optimisationFailed_ = true;
            rebuild = true;
        }
        if (optimisationFailed_)
            o = kUniform216Bayer;
    }
    const int animating = animating_ ? kPaintDirect : 0;
    if (rebuild) {
        BuildPalette();
        return 7 | animating;
    }
    return note | animating;
}

void KV_SVGACONTEXT::BuildPalette() {
    KV_CDOPT &o = Effective();
    DropPalette();
    std::vector<PALETTEENTRY> entries = PaletteForOptions(o);
    // The flag is tested after PaletteForOptions because making an optimised palette can fail
    // there. The effective options are changed along with the entries so that both describe the
    // same palette.
    if (optimisationFailed_) {
        o = kUniform216Bayer;
        entries = BuildFormatPalette(o);
    }
    if (entries.empty())
        return;
    // With 256 palette entries of which 20 are reserved the limit is 235, so 236 entries are
    // reduced and 235 are kept as they are.
    const int limit = caps_.paletteSize - caps_.reserved - 1;
    std::array<uint8_t, 256> remap{};
    const bool reduce = int(entries.size()) > limit;
    if (reduce)
        entries = ReducePalette(entries, limit, remap);
    CorrectPaletteEntries(entries);
    for (PALETTEENTRY &e : entries)
        e.peFlags = animating_ ? 1 : 0;
    TranslateThroughProfile(entries);
    KeepPalette(std::move(entries));
    // KeepPalette comes first because the remap belongs to the palette it stores. The remap leads
    // from an index before the reduction to an entry after it.
    if (reduce) {
        MutablePalette().remap = remap;
        MutablePalette().remapValid = true;
    }
}

StripFormat KV_SVGACONTEXT::SetupStripFormat(const RECT &) {
    StripFormat format;
    format.bits = 8;
    format.table.fill(qRgb(0, 0, 0), 256);
    const ContextPalette *p = palette();
    if (!p)
        return format;
    for (int i = 0; i < 256; ++i) {
        // Pixels keep their indices from before the reduction, so the table resolves them: if
        // remap[200] is 17, table slot 200 gets the colour of entry 17. Slots that lead past the
        // entries stay black.
        const size_t entry = p->remapValid ? p->remap[size_t(i)] : size_t(i);
        if (entry < p->entries.size())
            format.table[i] =
                qRgb(p->entries[entry].peRed, p->entries[entry].peGreen, p->entries[entry].peBlue);
    }
    return format;
}

int KV_SVGACONTEXT::RealizePalette(QWidget *window) {
    if (!HasPalette())
        return 0;
    // The window was last coloured under another palette, so it is repainted in full now that its
    // own is realised.
    if (realisedInBackground_ && window)
        window->update();
    backgroundRealisations_ = 0;
    realisedInBackground_ = false;
    return 1;
}

void KV_SVGACONTEXT::OnPaletteChanged(QWidget *window) {
    realisedInBackground_ = true;
    if (!HasPalette())
        return;
    // The first two changes try the cheap colour update and raise the counter to 2; the third
    // repaints the window and starts again from 0.
    if (backgroundRealisations_ > 1) {
        if (window)
            window->update();
        backgroundRealisations_ = 0;
        return;
    }
    if (!SendUpdateColors() && window)
        window->update();
    ++backgroundRealisations_;
}

} // namespace kvblit
