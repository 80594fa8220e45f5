/*
 * Declares the state that setters change and a paint uses up, and the order in which a device
 * class is called. A paint derives effective_ from requested_, calls PrepareForPaint, and then for
 * each rectangle calls GetOptimizedPaletteData, BeginRows, SetupStripFormat, the two correction
 * hooks for rows it renders, and EndRows. EndPaint closes the paint while the change flags are
 * still readable. A device class reads the flags through Changed and manages its palette through
 * KeepPalette and DropPalette.
 */
#pragma once
// The common implementation of every context: regions, tile cache, layers, mask, options,
// gamma, grid, guides and the paint pipeline. The device classes add the palette and
// colour-format decisions through the hooks at the end.
#include "gamma_tables.h"
#include "grid_guides.h"
#include "layers.h"
#include "strip.h"
#include "tile_cache.h"

#include <QRegion>
#include <array>
#include <kvblit/drawcontext.h>
#include <kvdith/dither.h>
#include <memory>
#include <vector>

namespace kvblit {

using KvWA2000::Ptr;

class ColourProfile;

// Change flags; all cleared after each paint.
enum ChangeFlag : unsigned {
    // Not raised for a whole-pixel shift, because the rendered tiles stay usable then.
    kTransformChanged = 1,
    // Raised without enlarging invalid_, unlike the three flags below.
    kGammaChanged = 2,
    kEverythingInvalid = 4,
    kImageBitsInvalid = 8,
    kPaletteInvalid = 16,
};

// Paint flags answered by PrepareForPaint.
enum PaintFlag : int { kAnnounceRest = 1, kPaletteRebuilt = 2, kInvalidateEverything = 4, kPaintDirect = 8 };

// The palette a context draws its 8-bit strips with, and a table from strip indices into it.
struct ContextPalette {
    // May hold more than 256 entries, in which case Paint hands no copy to its caller.
    std::vector<PALETTEENTRY> entries;
    std::array<uint8_t, 256> remap{};
    // False for every newly kept or dropped palette; until it is set, remap holds only zeros.
    bool remapValid = false;
};

// A device class must supply IsFastDrawAllowed, PrepareForPaint and SetupStripFormat; the other
// hooks do nothing by default.
class KV_BASECONTEXT : public KV_DRAWCONTEXT {
public:
    KV_BASECONTEXT(WA *image, KV_REDRAWNTF *target);
    // Defined in the source file, because destroying profile_ needs the complete ColourProfile
    // type.
    ~KV_BASECONTEXT() override;

    void SetXF(const KVXFORM &xf, int notify) override;
    int SetDrawContextMask(WA *mask) override;
    int IsMaskAllowed() const override;
    int SetBackgroundPicture(BITMAPINFO *picture) override;
    BITMAPINFO *GetBackgroundPicture(RECT *imageRect) const override;
    long AddLayer(WA *image, WA *mask, const KVXFORM &xf, ReadWriteWA *overlay) override;
    int DeleteLayer(long id) override;
    ReadWriteWA *GetLayerOverlay(long id) override;
    int SetLayerOverlay(long id, ReadWriteWA *overlay, ReadWriteWA **old) override;
    int PlaceLayer(long id, long position, const KVXFORM &xf, int flags) override;
    int GetLayerInfo(long id, long *zpos, long *prev, long *next, KVXFORM *xf) override;
    WA *GetLayerImage(long id) override;
    WA *GetLayerMask(long id) override;
    int SetMonitorGamma(const KV_MG &gamma) override;
    KV_MG GetMonitorGamma() const override { return gamma_; }
    int IsGammaAvailable() override { return 1; }
    int SetDefaultDrawOptions() override;
    int SetDrawOptions(const KV_CDOPTFV &options) override;
    KV_CDOPTFV GetDrawOptions() const override { return requested_; }
    int IsFastDrawAllowed(const KV_CDOPT &options) override = 0;
    // Takes effect for rectangles rendered from now on. Cached tiles keep the old dither phase
    // until they are invalidated.
    void SetDitherOrigin(int x, int y) override { ditherOrigin_ = POINT{x, y}; }
    int InvalidateImageBits(const RECT *waRect) override;
    int InvalidatePalette() override;
    int InvalidateAll() override;
    int IsPaintable() override { return 1; }
    void Paint(KvDC *dc, const QRegion *update, QWidget *window, int forceBackground, int flags,
               KvPalette **paletteOut) override;
    int NotifyRedraw(int x, const QRegion *region, int y, int flag) override;
    // These palette calls answer 0 or do nothing unless a device class overrides them.
    int RealizePalette(QWidget *) override { return 0; }
    void OnPaletteChanged(QWidget *) override {}
    void Reserved1() override {}
    void Reserved2() override {}
    int BeginPaletteAnimation(QWidget *, UINT, UINT, PALETTEENTRY *) override { return 0; }
    int AnimatePalette(QWidget *, UINT, UINT, PALETTEENTRY *) override { return 0; }
    void EndPaletteAnimation(QWidget *) override {}
    int IsPaletteAnimationAvailable() override { return 0; }
    // Changes the flag only. Grid and guides are drawn into the cached tiles too, so a caller has
    // to invalidate the image for the change to appear everywhere.
    void showGrid(int on) override { grid_.shown = on != 0; }
    int isVisibleGrid() const override { return grid_.shown; }
    void setGridParams(DWORD colour, int style, float stepX, float stepY, int subdivision) override;
    void setGridOffset(POINT offset) override { grid_.offset = offset; }
    void setGridResolution(int minimumSpacing) override { grid_.minimumSpacing = minimumSpacing; }
    void getGridParams(DWORD &colour, int &style, float &stepX, float &stepY, int &subdivision) override;
    POINT getGridOffset() override { return grid_.offset; }
    void GetGridStep(float *x, float *y) override;
    void GetGridSubDivision(float x, float y, int *subdivision) override;
    // Needs the same invalidation by the caller as showGrid.
    void showGuides(int on) override { guides_.shown = on != 0; }
    int isGuidesVisible() const override { return guides_.shown; }
    void setGuideParams(DWORD colour, int style) override { guides_.colour = colour, guides_.style = style; }
    void getGuideParams(DWORD &colour, int &style) override {
        colour = guides_.colour, style = guides_.style;
    }
    int addGuide(int position, int horizontal) override;
    void removeGuide(int position, int horizontal) override;
    void removeAllGuides() override;
    void drawGuides(KvDC *dc, QWidget *window, RECT area, RECT excluded) override;
    void SetColorProfile(const char *profile, const char *second, int intent, int secondIntent) override;

    // Device-class hooks.
    virtual int PrepareForPaint() = 0;
    // Called once per rectangle, after BeginRows. The answer decides the strip's layout and
    // whether the colour profile is applied, which needs 24 bits.
    virtual StripFormat SetupStripFormat(const RECT &rect) = 0;
    // Asked before BeginRows; null means the row renderer gets no palette.
    virtual const KDLOGPALETTE *GetOptimizedPaletteData() { return nullptr; }
    virtual void BeginRows(const KVXFORM &) {}
    // Pairs with BeginRows, but is not reached when rendering throws, so BeginRows must cope with
    // a missing EndRows.
    virtual void EndRows() {}
    // Runs after CorrectOutputPixels on the same row. Neither is called for rows that are copied
    // or taken in place.
    virtual void CorrectOutputRow(BYTE *, int, int) {}
    virtual void CorrectOutputPixels(const KVXFORM &, BYTE *, int, int, int, int) {}
    // Skipped when a paint ends in an exception.
    virtual void EndPaint() {}
    virtual int IsGdiplusEnabled() { return 0; }

    // State the row renderer and the tests read.
    const WA &image() const { return *image_; }
    // Describes the latest paint, so after SetDrawOptions it is out of date until the next one.
    const KV_CDOPT &effectiveOptions() const { return effective_; }
    const ContextPalette *palette() const { return hasPalette_ ? &palette_ : nullptr; }
    const QRegion &invalidRegion() const { return invalid_; }
    const QRect &imageRect() const { return imageRect_; }
    const LayerList &layers() const { return layers_; }
    const GammaTable &gammaTable(int channel) const { return gammaTables_[size_t(channel)]; }
    // Compares with a default KV_MG, that is 100 in each channel.
    bool gammaIsNeutral() const { return gamma_ == KV_MG(); }
    const WA *maskForPaint() const { return IsMaskAllowed() ? mask_.get() : nullptr; }

protected:
    // Holds for the current paint only, since Paint computes effective_ anew before
    // PrepareForPaint.
    void SetEffectiveOptions(const KV_CDOPT &o) { effective_ = o; }
    KV_CDOPT &Effective() { return effective_; }
    bool Changed(unsigned flag) const { return (changes_ & flag) != 0; }
    // Still false during the first paint, and set only after EndPaint.
    bool PaintedOnce() const { return paintedOnce_; }
    void DropPalette() { hasPalette_ = false, palette_ = ContextPalette(); }
    void KeepPalette(std::vector<PALETTEENTRY> entries);
    ContextPalette &MutablePalette() { return palette_; }
    bool HasPalette() const { return hasPalette_; }
    // Palette entries with the colour correction's palette gamma and the monitor gamma applied.
    void CorrectPaletteEntries(std::vector<PALETTEENTRY> &entries);
    // Every palette a context builds: the work area's own, or kvdith's for the options (empty
    // when kvdith refuses the format).
    std::vector<PALETTEENTRY> BuildFormatPalette(const KV_CDOPT &o) const;
    std::vector<PALETTEENTRY> WorkAreaPalette() const;
    void TranslateThroughProfile(std::vector<PALETTEENTRY> &entries) const;
    void InvalidateEverything() { invalid_ = imageRegion_; }

private:
    friend class PaintPass;
    void RecomputeImageRect();
    QRegion LayerArea(const Layer &layer) const;
    void AnnounceLayer(const Layer &layer);
    int Announce(const QRegion *region, int flag);

    // Not null once the constructor has finished.
    Ptr<WA> image_;
    QRect imageRect_;
    QRegion imageRegion_;
    // The part of the image, in window coordinates, whose tile pixels are missing or out of date.
    QRegion invalid_;
    // Empty when painting without a window, which switches off grid and guides.
    QRect clientRect_;
    unsigned changes_ = 0;
    bool paintedOnce_ = false;
    POINT ditherOrigin_{0, 0};
    KV_CDOPTFV requested_{1, 0, 16777216, 1, 0};
    KV_CDOPT effective_;
    KV_MG gamma_;
    std::array<GammaTable, 3> gammaTables_;
    Ptr<WA> mask_;
    // Borrowed from the caller and not freed here.
    BITMAPINFO *background_ = nullptr;
    LayerList layers_;
    TileCache tiles_;
    StripBuffers strips_;
    GridSettings grid_;
    Guides guides_;
    std::unique_ptr<ColourProfile> profile_;
    bool profileSet_ = false;
    ContextPalette palette_;
    // Kept apart from the entries because a kept palette may be empty.
    bool hasPalette_ = false;
};

} // namespace kvblit

using kvblit::KV_BASECONTEXT;
