#pragma once
// The three device classes: palette displays, true-colour displays and fixed low-colour displays.
#include "base_context.h"
#include "display_caps.h"

#include <platform/kvdith/kvdith.h>

namespace kvblit {

// Shared by the classes that build palettes of their own: the optimised palette's state and
// palette animation.
class KV_BASE_CONTEXT_WITH_OPT_PALETTE : public KV_BASECONTEXT {
public:
    using KV_BASECONTEXT::KV_BASECONTEXT;

    const KDLOGPALETTE *GetOptimizedPaletteData() override;
    int BeginPaletteAnimation(QWidget *window, UINT start, UINT count, PALETTEENTRY *out) override;
    int AnimatePalette(QWidget *window, UINT start, UINT count, PALETTEENTRY *entries) override;
    void EndPaletteAnimation(QWidget *window) override;
    int IsPaletteAnimationAvailable() override { return 1; }
    void EndPaint() override;

protected:
    // Builds the optimised palette for count colours from the work area's histogram; false when
    // the histogram cannot be made (the caller then falls back to a fast format).
    bool BuildOptimisedPalette(int count, std::vector<PALETTEENTRY> &entries);
    // The relock before a paint (the histogram stays locked until EndPaint); false marks the
    // optimisation failed.
    bool RelockHistogram();
    void FreeHistogram();
    // The palette the options ask for; empty when none can be made. Sets failed on an optimised
    // palette that cannot be built.
    std::vector<PALETTEENTRY> PaletteForOptions(const KV_CDOPT &o);

    bool animating_ = false;
    bool optimisationFailed_ = false;
    bool optimisedValid_ = false;
    struct HistogramFree {
        void operator()(KDHistogramObject *h) const { KDFreeHistogram(h); }
    };
    std::unique_ptr<KDHistogramObject, HistogramFree> histogram_;
    bool histogramLocked_ = false;
    // The colour boxes of the last division; empty when there is none.
    std::vector<KDHISTOGRAMBOX> boxes_;
    KDLOGPALETTE savedOptimised_;
    std::vector<PALETTEENTRY> savedForAnimation_;
    KDLOGPALETTE ditherPalette_;
};

class KV_SVGACONTEXT : public KV_BASE_CONTEXT_WITH_OPT_PALETTE {
public:
    KV_SVGACONTEXT(WA *image, KV_REDRAWNTF *target, const DisplayCaps &caps);

    int IsFastDrawAllowed(const KV_CDOPT &options) override;
    int RealizePalette(QWidget *window) override;
    void OnPaletteChanged(QWidget *window) override;
    int PrepareForPaint() override;
    StripFormat SetupStripFormat(const RECT &rect) override;

private:
    void BuildPalette();

    DisplayCaps caps_;
    int backgroundRealisations_ = 0;
    bool realisedInBackground_ = false;
};

class KV_TRCLRCONTEXT : public KV_BASE_CONTEXT_WITH_OPT_PALETTE {
public:
    KV_TRCLRCONTEXT(WA *image, KV_REDRAWNTF *target, int bitsPerPixel);

    int IsFastDrawAllowed(const KV_CDOPT &options) override;
    int PrepareForPaint() override;
    StripFormat SetupStripFormat(const RECT &rect) override;
    void BeginRows(const KVXFORM &xf) override;
    void EndRows() override;
    void CorrectOutputRow(BYTE *row, int bitsPerPixel, int count) override;
    void CorrectOutputPixels(const KVXFORM &xf, BYTE *row, int bitsPerPixel, int left, int right,
                             int y) override;
    int IsGdiplusEnabled() override;

private:
    void BuildPalette();

    int bitsPerPixel_;
    std::vector<int> correctionColumns_;
};

class KV_VGACONTEXT : public KV_BASECONTEXT {
public:
    using KV_BASECONTEXT::KV_BASECONTEXT;

    int IsGammaAvailable() override { return 0; }
    int IsFastDrawAllowed(const KV_CDOPT &) override { return 0; }
    int PrepareForPaint() override;
    StripFormat SetupStripFormat(const RECT &rect) override;
};

// The context class for caps, made on kvblit's heap.
KV_DRAWCONTEXT *CreateDrawContextFor(const DisplayCaps &caps, KvWA2000::WA *image, KV_REDRAWNTF *target);

} // namespace kvblit
