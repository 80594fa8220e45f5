#pragma once
// The draw context: paints one work area into one window through a scaling transform. A host
// may include this header without linking kvblit; it then reaches a context only through its
// virtual operations and the inline members below.
#include <cstddef>
#include <kvblit/export.h>
#include <kvblit/records.h>
#include <kvwa/kvwa.h>
#include <kvxform/kvxform.h>

class KvDC;
class QRegion;
class QWidget;
class KV_DRAWCONTEXT;

// Thrown for a context made without a work area, or a buffer that cannot be made.
class KVBLIT_API bltbadparams {};
// Thrown when the optimised palette's histogram cannot be locked again.
class KVBLIT_API kvdrawerror {};

// Allocation base of the contexts: created and freed on kvblit's heap.
class KVBLIT_API Kvwb_nd {
public:
    static void *operator new(std::size_t size);
    static void operator delete(void *p) noexcept;
};

// The window a context paints into, implemented by the caller.
class KV_REDRAWNTF {
public:
    virtual ~KV_REDRAWNTF() = default;
    // Repaint region (window coordinates; null = the whole image); flag 1 announces a transform
    // change, 2 a paint in which a palette display rebuilt its palette.
    virtual int OnRedraw(KV_DRAWCONTEXT *context, const QRegion *region, const QRegion *sameRegion,
                         int flag) = 0;
    // The system palette changed; answering 0 lets the context refresh the colours itself.
    virtual int OnUpdateColors(KV_DRAWCONTEXT *context) = 0;
};

// Colour correction hooks, implemented by the caller and never owned by a context.
class KV_CORRECTCOLORS {
public:
    virtual void Begin() {}
    virtual void End() {}
    virtual void CorrectRow(BYTE * /*row*/, int /*bitsPerPixel*/, long /*pixelCount*/) {}
    virtual void SetPaletteGamma(PALETTEENTRY * /*entries*/, int /*count*/) {}
    // (x, y) is the work-area pixel the window pixel shows; for 8-bit output all three point at
    // the same byte.
    virtual void CorrectPixel(int /*bitsPerPixel*/, BYTE * /*red*/, BYTE * /*green*/, BYTE * /*blue*/,
                              int /*x*/, int /*y*/) {}

protected:
    ~KV_CORRECTCOLORS() = default;
};

class KVBLIT_API KV_DRAWCONTEXT : public Kvwb_nd {
public:
    using WA = KvWA2000::WA;
    using ReadWriteWA = KvWA2000::ReadWriteWA;

    explicit KV_DRAWCONTEXT(KV_REDRAWNTF *target) : target_(target) {}
    KV_DRAWCONTEXT(const KV_DRAWCONTEXT &) = default;
    KV_DRAWCONTEXT &operator=(const KV_DRAWCONTEXT &) = default;
    virtual ~KV_DRAWCONTEXT();

    virtual void SetXF(const KVXFORM &xf, int notify) {
        (void)notify;
        if (xf != xf_)
            xf_ = xf;
    }
    virtual int SetDrawContextMask(WA * /*mask*/) { return 0; }
    virtual int IsMaskAllowed() const { return 0; }
    virtual int SetBackgroundPicture(BITMAPINFO * /*picture*/) { return 0; }
    virtual BITMAPINFO *GetBackgroundPicture(RECT * /*imageRect*/) const { return nullptr; }
    virtual long AddLayer(WA *image, WA *mask, const KVXFORM &xf, ReadWriteWA *overlay) = 0;
    virtual int DeleteLayer(long id) = 0;
    virtual ReadWriteWA *GetLayerOverlay(long id) = 0;
    virtual int SetLayerOverlay(long id, ReadWriteWA *overlay, ReadWriteWA **old) = 0;
    virtual int PlaceLayer(long id, long position, const KVXFORM &xf, int flags) = 0;
    virtual int GetLayerInfo(long id, long *zpos, long *prev, long *next, KVXFORM *xf) = 0;
    virtual WA *GetLayerImage(long id) = 0;
    virtual WA *GetLayerMask(long id) = 0;
    virtual int SetMonitorGamma(const KV_MG &gamma) = 0;
    virtual KV_MG GetMonitorGamma() const = 0;
    virtual int IsGammaAvailable() = 0;
    virtual int SetDefaultDrawOptions() = 0;
    virtual int SetDrawOptions(const KV_CDOPTFV &options) = 0;
    virtual KV_CDOPTFV GetDrawOptions() const = 0;
    virtual int IsFastDrawAllowed(const KV_CDOPT &options) = 0;
    virtual void SetDitherOrigin(int x, int y) = 0;
    virtual int InvalidateImageBits(const RECT *waRect) = 0;
    virtual int InvalidatePalette() = 0;
    virtual int InvalidateAll() = 0;
    virtual int IsPaintable() = 0;
    // flags value 1 paints straight into dc without the tile cache; paletteOut, when given,
    // receives a copy of the context's palette (or null) that the caller deletes.
    virtual void Paint(KvDC *dc, const QRegion *update, QWidget *window, int forceBackground, int flags,
                       KvPalette **paletteOut) = 0;
    virtual int NotifyRedraw(int x, const QRegion *region, int y, int flag) = 0;
    virtual int RealizePalette(QWidget *window) = 0;
    virtual void OnPaletteChanged(QWidget *window) = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual int BeginPaletteAnimation(QWidget *window, UINT start, UINT count, PALETTEENTRY *out) = 0;
    virtual int AnimatePalette(QWidget *window, UINT start, UINT count, PALETTEENTRY *entries) = 0;
    virtual void EndPaletteAnimation(QWidget *window) = 0;
    virtual int IsPaletteAnimationAvailable() = 0;
    virtual void showGrid(int /*on*/) {}
    virtual int isVisibleGrid() const { return 0; }
    virtual void setGridParams(DWORD /*colour*/, int /*style*/, float /*stepX*/, float /*stepY*/,
                               int /*subdivision*/) {}
    virtual void setGridOffset(POINT /*offset*/) {}
    virtual void setGridResolution(int /*minimumSpacing*/) {}
    virtual void getGridParams(DWORD &colour, int &style, float &stepX, float &stepY, int &subdivision) {
        colour = 0, style = 0, stepX = 0, stepY = 0, subdivision = 0;
    }
    virtual POINT getGridOffset() { return POINT{0, 0}; }
    virtual void GetGridStep(float * /*x*/, float * /*y*/) {}
    virtual void GetGridSubDivision(float /*x*/, float /*y*/, int * /*subdivision*/) {}
    virtual void showGuides(int /*on*/) {}
    virtual int isGuidesVisible() const { return 0; }
    virtual void setGuideParams(DWORD /*colour*/, int /*style*/) {}
    virtual void getGuideParams(DWORD &colour, int &style) { colour = 0, style = 0; }
    virtual int addGuide(int /*position*/, int /*horizontal*/) { return 0; }
    virtual void removeGuide(int /*position*/, int /*horizontal*/) {}
    virtual void removeAllGuides() {}
    virtual void drawGuides(KvDC * /*dc*/, QWidget * /*window*/, RECT /*area*/, RECT /*excluded*/) {}
    virtual void SetColorProfile(const char *profile, const char *second, int intent, int secondIntent) = 0;

    // Field-wise and convenience forms of the operations above.
    void SetXF(const RECT &window, const RECT &image, int notify) { SetXF(KVXFORM(window, image), notify); }
    KVXFORM GetXF() const { return xf_; }
    void ClientToWA(POINT &p, int mode) const { xf_.XForm(p, mode); }
    void ClientToWA(POINT *p, int mode) const { xf_.XForm(*p, mode); }
    void ClientToWA(RECT &r, int mode) const { xf_.XForm(r, mode); }
    void ClientToWA(RECT *r, int mode) const { xf_.XForm(*r, mode); }
    void ClientToWARect(RECT &r, int mode) const { xf_.XForm(r, mode); }
    void ClientToWARect(RECT *r, int mode) const { xf_.XForm(*r, mode); }
    void WAToClient(POINT &p, int mode) const { xf_.RevXForm(p, mode); }
    void WAToClient(POINT *p, int mode) const { xf_.RevXForm(*p, mode); }
    void WAToClient(RECT &r, int mode) const { xf_.RevXForm(r, mode); }
    void WAToClient(RECT *r, int mode) const { xf_.RevXForm(*r, mode); }
    void WAToClientRect(RECT &r, int mode) const { xf_.RevXForm(r, mode); }
    void WAToClientRect(RECT *r, int mode) const { xf_.RevXForm(*r, mode); }
    void SetColorCorrection(KV_CORRECTCOLORS *correction) { correction_ = correction; }
    KV_CORRECTCOLORS *GetColorCorrection() const { return correction_; }
    int SetDrawOptions(int model, int imagePalette, DWORD colours, DWORD flags, int fastView) {
        return SetDrawOptions(KV_CDOPTFV(model, imagePalette, colours, flags, fastView));
    }
    void GetDrawOptions(int &model, int &imagePalette, DWORD &colours, DWORD &flags, int &fastView) const {
        const KV_CDOPTFV o = GetDrawOptions();
        model = o.model, imagePalette = o.imagePalette, colours = o.colours, flags = o.flags,
        fastView = o.fastView;
    }
    int SetMonitorGamma(int r, int g, int b) { return SetMonitorGamma(KV_MG(r, g, b)); }
    void GetMonitorGamma(int &r, int &g, int &b) const {
        const KV_MG m = GetMonitorGamma();
        r = m.red, g = m.green, b = m.blue;
    }
    int IsFastDrawAllowed(int model, int imagePalette, DWORD colours, DWORD flags) const {
        return const_cast<KV_DRAWCONTEXT *>(this)->IsFastDrawAllowed(
            KV_CDOPT(model, imagePalette, colours, flags));
    }
    long GetFirstLayer() {
        long next = -2;
        GetLayerInfo(-1, nullptr, nullptr, &next, nullptr);
        return next;
    }
    long GetLastLayer() {
        long prev = -1;
        GetLayerInfo(-2, nullptr, &prev, nullptr, nullptr);
        return prev;
    }
    int GetNextLayer(long id, long &next) { return GetLayerInfo(id, nullptr, nullptr, &next, nullptr); }
    int GetPrevLayer(long id, long &prev) { return GetLayerInfo(id, nullptr, &prev, nullptr, nullptr); }
    int GetLayerZPos(long id, long &zpos) { return GetLayerInfo(id, &zpos, nullptr, nullptr, nullptr); }
    int GetLayerXF(long id, KVXFORM &xf) { return GetLayerInfo(id, nullptr, nullptr, nullptr, &xf); }
    long GetNumberOfLayers() {
        long count = 0;
        GetLayerInfo(-2, &count, nullptr, nullptr, nullptr);
        return count;
    }
    int SetLayerXF(long id, const KVXFORM &xf) { return PlaceLayer(id, 0, xf, 2); }
    int SetLayerXF(long id, const RECT &a, const RECT &b) { return PlaceLayer(id, 0, KVXFORM(a, b), 2); }
    int MoveLayerAfter(long id, long position) { return PlaceLayer(id, position, KVXFORM(), 1); }
    int HideLayer(long id) { return SetLayerOverlay(id, nullptr, nullptr); }
    int InvalidateImageBits(RECT &r) { return InvalidateImageBits(&r); }

protected:
    int SendRedraw(const QRegion *region, const QRegion *sameRegion, int flag) {
        return target_ ? target_->OnRedraw(this, region, sameRegion, flag) : 0;
    }
    int SendUpdateColors() { return target_ ? target_->OnUpdateColors(this) : 0; }

    KV_REDRAWNTF *target_;
    KVXFORM xf_;
    KV_CORRECTCOLORS *correction_ = nullptr;
};

// Creates the context for the display kind measured on first need; null when no memory.
// Throws bltbadparams for a null work area. The caller deletes the context.
extern "C" KVBLIT_API KV_DRAWCONTEXT *WACreateDrawContext(KvWA2000::WA *image, KV_REDRAWNTF *target);
