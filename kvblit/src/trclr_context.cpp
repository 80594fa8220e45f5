/*
 * Draws on a true-colour display, either directly in 24-bit rows or through a palette in 8-bit
 * strips when the options ask for 256 colours or fewer. PrepareForPaint settles the options,
 * rebuilds the palette if needed and returns flag bits saying what changed. SetupStripFormat then
 * follows the effective options. For each rectangle BeginRows and EndRows enclose the correction
 * of output pixels and rows.
 */
#include "device_contexts.h"
#include "module_settings.h"
#include "option_rules.h"
#include "row_source.h"

namespace kvblit {

KV_TRCLRCONTEXT::KV_TRCLRCONTEXT(WA *image, KV_REDRAWNTF *target, int bitsPerPixel)
    : KV_BASE_CONTEXT_WITH_OPT_PALETTE(image, target), bitsPerPixel_(bitsPerPixel) {}

int KV_TRCLRCONTEXT::IsFastDrawAllowed(const KV_CDOPT &options) {
    return TrueColourFastDrawAllowed(options);
}

int KV_TRCLRCONTEXT::PrepareForPaint() {
    KV_CDOPT &o = Effective();
    const int type = image().GetType();
    const bool fastView = GetDrawOptions().fastView != 0;
    // Animation needs a palette, so true-colour options give way to a palette of at most 256
    // colours while it runs.
    if (o.colours > 256 && animating_)
        o = type == WA_RGB || type == WA_48RGB ? kUniform216Bayer : KV_CDOPT(1, 1, 256, 3);
    if (o.isOptimised() && fastView && animating_)
        o = kUniform216Bayer;
    int f = Changed(kPaletteInvalid) ? 5 : 0;
    if (Changed(kGammaChanged))
        f |= 1;
    bool rebuild = false;
    if (o.colours <= 256) {
        rebuild = Changed(kPaletteInvalid) || Changed(kGammaChanged) || Changed(kEverythingInvalid) ||
                  !HasPalette();
        if (o.isOptimised()) {
            if (optimisationFailed_ && (Changed(kTransformChanged) || Changed(kImageBitsInvalid)))
                rebuild = true;
            if (rebuild)
                optimisationFailed_ = false;
            // Under fast view, or after a failure, optimised options are replaced before the
            // histogram is looked at, so the relock below is skipped for them.
            if (fastView || optimisationFailed_)
                o = animating_ ? kUniform216Bayer : kTrueColourOptions;
        }
    }
    // The kept palette depends on a histogram that can no longer be locked. This paint goes on in
    // true colour, and the flag keeps later paints from trying again until something relevant
    // changes.
    if (o.isOptimised() && !rebuild && !optimisationFailed_ && !RelockHistogram()) {
        optimisationFailed_ = true;
        o = kTrueColourOptions;
        f |= 1;
    }
    // Without a palette, a gamma change alters the output pixels themselves, so bit 4 joins the
    // bit 1 set above and f becomes 5, as it does for a rebuilt palette.
    if (o.colours > 256) {
        if (Changed(kGammaChanged))
            f |= 4;
    } else if (rebuild) {
        f |= 5;
    }
    if (rebuild)
        BuildPalette();
    if (animating_)
        f |= 8;
    return f;
}

void KV_TRCLRCONTEXT::BuildPalette() {
    KV_CDOPT &o = Effective();
    DropPalette();
    // The old palette has already been dropped, so a change to true colour leaves none behind.
    if (o.colours > 256)
        return;
    std::vector<PALETTEENTRY> entries = PaletteForOptions(o);
    // PaletteForOptions can fail while optimising. The options then become true colour with no
    // palette, and SetupStripFormat, which runs later, must see that change.
    if (optimisationFailed_) {
        o = kTrueColourOptions;
        return;
    }
    if (entries.empty())
        return;
    CorrectPaletteEntries(entries);
    TranslateThroughProfile(entries);
    KeepPalette(std::move(entries));
}

StripFormat KV_TRCLRCONTEXT::SetupStripFormat(const RECT &) {
    StripFormat format;
    if (effectiveOptions().colours > 256)
        return format;
    format.bits = 8;
    format.table.fill(qRgb(0, 0, 0), 256);
    if (const ContextPalette *p = palette())
        for (size_t i = 0; i < p->entries.size() && i < 256; ++i)
            format.table[int(i)] = qRgb(p->entries[i].peRed, p->entries[i].peGreen, p->entries[i].peBlue);
    else
        for (int i = 0; i < 256; ++i)
            format.table[i] = qRgb(i, i, i);
    return format;
}

void KV_TRCLRCONTEXT::BeginRows(const KVXFORM &) {
    // The column map belongs to one transform and one rectangle, so it is emptied before and after
    // each pass.
    correctionColumns_.clear();
    if (correction_)
        correction_->Begin();
}

void KV_TRCLRCONTEXT::EndRows() {
    if (correction_)
        correction_->End();
    correctionColumns_.clear();
}

void KV_TRCLRCONTEXT::CorrectOutputPixels(const KVXFORM &xf, BYTE *row, int bitsPerPixel, int left, int right,
                                          int y) {
    if (!correction_)
        return;
    // The map is made on the first row and reused while the width stays the same, so left must not
    // move between BeginRows and EndRows.
    if (int(correctionColumns_.size()) != right - left) {
        correctionColumns_.resize(size_t(right - left));
        // With a = 2, b = 0 and den = 1, window column 3 maps to work-area column 2 * 3 + 1 = 7.
        for (int x = left; x < right; ++x)
            correctionColumns_[size_t(x - left)] = int(SourceIndex(xf.GetXFactor(), x));
    }
    const int waRow = int(SourceIndex(xf.GetYFactor(), y));
    const int step = bitsPerPixel > 8 ? 3 : 1;
    for (int i = 0; i < right - left; ++i) {
        BYTE *p = row + i * step;
        // Rows are stored B, G, R, so p + 2 is red; CorrectPixel takes the red pointer first. In
        // 8-bit rows all three pointers name the same byte.
        if (step == 3)
            correction_->CorrectPixel(bitsPerPixel, p + 2, p + 1, p, correctionColumns_[size_t(i)], waRow);
        else
            correction_->CorrectPixel(bitsPerPixel, p, p, p, correctionColumns_[size_t(i)], waRow);
    }
}

void KV_TRCLRCONTEXT::CorrectOutputRow(BYTE *row, int bitsPerPixel, int count) {
    if (correction_)
        correction_->CorrectRow(row, bitsPerPixel, count);
    // Gamma is applied after the correction and only to colour rows. Bytes of 8-bit rows are
    // indices, and a gamma lookup would turn them into other palette entries.
    if (bitsPerPixel <= 8 || gammaIsNeutral())
        return;
    const GammaTable &r = gammaTable(0), &g = gammaTable(1), &b = gammaTable(2);
    for (int i = 0; i < count; ++i, row += 3) {
        row[0] = b[row[0]];
        row[1] = g[row[1]];
        row[2] = r[row[2]];
    }
}

} // namespace kvblit

namespace kvblit {

int KV_TRCLRCONTEXT::IsGdiplusEnabled() {
    return LoadedModuleSettings().gdiplusUse;
}

} // namespace kvblit
