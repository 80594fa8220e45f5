/*
 * Keeps what a context remembers between paints and turns changes into work for the next one.
 * Changes to the transform, options, image bits and palette are recorded in changes_ or the
 * invalid region before Announce runs, so a listener that paints at once finds the new state.
 * Paint later reads both and clears the flags. Regions are kept in window coordinates, and
 * RevXForm brings work-area rectangles there. The setters for mask, background, grid and profile
 * announce nothing and leave the redraw to the caller.
 */
#include "base_context.h"

#include "colour_profile.h"
#include "option_rules.h"

#include <kvxform/records.h>
#include <platform/waitcursor/wait_cursor.h>

namespace kvblit {

namespace {

// RECT ends one past its last pixel while the corner of a QRect is the last pixel itself: {0, 0,
// 10, 5} becomes corners (0, 0) and (9, 4). A RECT of no width gives an empty QRect.
QRect ToQRect(const RECT &r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

KV_BASECONTEXT::KV_BASECONTEXT(WA *image, KV_REDRAWNTF *target)
    : KV_DRAWCONTEXT(target), profile_(std::make_unique<ColourProfile>()) {
    // The other methods use image_ without testing it, so a null image must stop here.
    if (!image)
        throw bltbadparams();
    image_ = image;
    const int w = image->GetW(), h = image->GetH();
    // The second rectangle has top and bottom exchanged, so the picture starts flipped: with h =
    // 100, edge 0 meets edge 100.
    xf_ = KVXFORM(RECT{0, 0, w, h}, RECT{0, h, w, 0});
    for (auto &t : gammaTables_)
        t = MakeGammaTable(100);
    RecomputeImageRect();
    invalid_ = imageRegion_;
    SetDefaultDrawOptions();
    // Setting the default options may have raised flags. They are dropped, but the whole image
    // stays in invalid_, so the first paint still renders every tile it needs.
    changes_ = 0;
}

KV_BASECONTEXT::~KV_BASECONTEXT() = default;

// Leaves invalid_ alone; callers adjust it afterwards, because a shift and a real change of
// transform need different treatment. Tiles are laid out again only when the rectangle differs.
void KV_BASECONTEXT::RecomputeImageRect() {
    RECT r{0, 0, image_->GetW(), image_->GetH()};
    xf_.RevXForm(r, KVXF_MODE_COVERING);
    const QRect rect = ToQRect(r);
    if (rect != imageRect_) {
        imageRect_ = rect;
        tiles_.LayOut(rect);
    }
    imageRegion_ = QRegion(imageRect_);
}

int KV_BASECONTEXT::Announce(const QRegion *region, int flag) {
    return SendRedraw(region, region, flag);
}

void KV_BASECONTEXT::SetXF(const KVXFORM &xf, int notify) {
    if (xf == xf_)
        return;
    // The old factors must be compared before xf_ is overwritten below.
    const XFFACT &ox = xf_.GetXFactor(), &oy = xf_.GetYFactor();
    const XFFACT &nx = xf.GetXFactor(), &ny = xf.GetYFactor();
    // A whole-pixel shift per axis keeps the tiles: they move with the picture.
    auto shiftOf = [](const XFFACT &o, const XFFACT &n, int64_t &shift) {
        if (o.anum() != n.anum() || o.den() != n.den() || o.anum() == 0)
            return false;
        // Window x maps to (anum * x + bnum) / den, so a change of bnum moves the picture by -d /
        // anum pixels. With anum 2 and bnum going from 0 to -6, d is -6 and the shift is 3; with d
        // = -5 there is no whole-pixel shift and everything is rendered again.
        const int64_t d = int64_t(n.bnum()) - o.bnum();
        if (d % o.anum() != 0)
            return false;
        shift = -d / o.anum();
        return true;
    };
    int64_t dx = 0, dy = 0;
    const bool shifted = shiftOf(ox, nx, dx) && shiftOf(oy, ny, dy);
    xf_ = xf;
    RecomputeImageRect();
    if (shifted) {
        // What was still unrendered moves along with the tiles, then is cut to the new image area.
        // No change flag is raised on this path.
        invalid_.translate(int(dx), int(dy));
        invalid_ &= imageRegion_;
    } else {
        changes_ |= kTransformChanged;
        invalid_ = imageRegion_;
    }
    if (notify)
        Announce(nullptr, 1);
}

int KV_BASECONTEXT::SetDrawContextMask(WA *mask) {
    // Null is accepted and removes the mask. A mask of the wrong type or size is refused and the
    // former one stays.
    if (mask &&
        (mask->GetType() != WA_GRAY || mask->GetW() != image_->GetW() || mask->GetH() != image_->GetH()))
        return 0;
    mask_ = mask;
    return 1;
}

// Tests the sizes and type again at the time of asking, since maskForPaint relies on this answer
// for each rectangle rendered.
int KV_BASECONTEXT::IsMaskAllowed() const {
    return mask_ && mask_->GetType() == WA_GRAY && mask_->GetW() == image_->GetW() &&
           mask_->GetH() == image_->GetH();
}

int KV_BASECONTEXT::SetBackgroundPicture(BITMAPINFO *picture) {
    // Pictures of no width or height would divide by zero when tiled.
    const bool usable = picture && picture->bmiHeader.biBitCount == 24 && picture->bmiHeader.biWidth > 0 &&
                        picture->bmiHeader.biHeight != 0;
    // The pointer is kept as given, neither copied nor freed, so the picture must outlive its use
    // here. An unusable picture also clears the former one. A negative height passes the test
    // above.
    background_ = usable ? picture : nullptr;
    return usable ? 1 : 0;
}

BITMAPINFO *KV_BASECONTEXT::GetBackgroundPicture(RECT *imageRect) const {
    if (imageRect)
        *imageRect =
            RECT{imageRect_.left(), imageRect_.top(), imageRect_.right() + 1, imageRect_.bottom() + 1};
    return background_;
}

int KV_BASECONTEXT::SetMonitorGamma(const KV_MG &gamma) {
    if (gamma == gamma_)
        return 0;
    // Stored before the availability test, so GetMonitorGamma returns the new value even where the
    // tables are left as they were.
    gamma_ = gamma;
    if (!IsGammaAvailable())
        return 0;
    {
        platform::WaitCursor wait;
        gammaTables_ = {MakeGammaTable(gamma.red), MakeGammaTable(gamma.green), MakeGammaTable(gamma.blue)};
    }
    // invalid_ is not touched: PrepareForPaint sees this flag and can answer
    // kInvalidateEverything.
    changes_ |= kGammaChanged;
    return Announce(nullptr, 0);
}

int KV_BASECONTEXT::SetDefaultDrawOptions() {
    return SetDrawOptions(DefaultOptions(image_->GetType()));
}

// Only the request is stored; the options really drawn with are worked out at the start of each
// paint. Equal options return 0 without a redraw.
int KV_BASECONTEXT::SetDrawOptions(const KV_CDOPTFV &options) {
    if (options == requested_)
        return 0;
    requested_ = options;
    changes_ |= kEverythingInvalid;
    invalid_ = imageRegion_;
    return Announce(nullptr, 0);
}

int KV_BASECONTEXT::InvalidateImageBits(const RECT *waRect) {
    changes_ |= kImageBitsInvalid;
    if (!waRect) {
        invalid_ = imageRegion_;
        return Announce(nullptr, 0);
    }
    // RevXForm changes its argument, so the caller's rectangle is copied. Covering mode takes in
    // window pixels that are only partly touched.
    RECT r = *waRect;
    xf_.RevXForm(r, KVXF_MODE_COVERING);
    const QRegion area(ToQRect(r));
    invalid_ += area;
    return Announce(&area, 0);
}

int KV_BASECONTEXT::InvalidatePalette() {
    const int type = image_->GetType();
    // Other image types have no palette that matters here, unless a colour profile was ever set.
    if (type != WA_4BIT && type != WA_8BIT && !profileSet_)
        return 0;
    changes_ |= kPaletteInvalid;
    invalid_ = imageRegion_;
    return Announce(nullptr, 0);
}

int KV_BASECONTEXT::InvalidateAll() {
    changes_ |= kEverythingInvalid;
    invalid_ = imageRegion_;
    return Announce(nullptr, 0);
}

int KV_BASECONTEXT::NotifyRedraw(int, const QRegion *region, int, int flag) {
    return Announce(region, flag);
}

void KV_BASECONTEXT::setGridParams(DWORD colour, int style, float stepX, float stepY, int subdivision) {
    grid_.colour = colour, grid_.style = style, grid_.stepX = stepX, grid_.stepY = stepY;
    grid_.subdivision = subdivision;
}

void KV_BASECONTEXT::getGridParams(DWORD &colour, int &style, float &stepX, float &stepY, int &subdivision) {
    colour = grid_.colour, style = grid_.style, stepX = grid_.stepX, stepY = grid_.stepY;
    subdivision = grid_.subdivision;
}

namespace {

// Work-area pixels per window pixel: 0.5 when the picture is shown at double size. A mirrored
// transform has a negative factor, hence the absolute value. Only the horizontal factor is read.
double ScaleOf(const KVXFORM &xf) {
    const XFFACT &f = xf.GetXFactor();
    return std::abs(double(f.anum()) / double(f.den()));
}

} // namespace

void KV_BASECONTEXT::GetGridStep(float *x, float *y) {
    if (!x || !y)
        return;
    // Reports the steps as planned for the current zoom, which may differ from those given to
    // setGridParams.
    const GridPlan plan = PlanGrid(grid_, ScaleOf(xf_), image_->GetW(), image_->GetH());
    *x = plan.stepX, *y = plan.stepY;
}

void KV_BASECONTEXT::GetGridSubDivision(float x, float y, int *subdivision) {
    if (subdivision)
        *subdivision = grid_.subdivision > 0
                           ? ReduceSubdivision(grid_.subdivision, y, x, ScaleOf(xf_), grid_.minimumSpacing)
                           : 0;
}

int KV_BASECONTEXT::addGuide(int position, int horizontal) {
    return guides_.Add(position, horizontal != 0);
}
void KV_BASECONTEXT::removeGuide(int position, int horizontal) {
    guides_.Remove(position, horizontal != 0);
}
void KV_BASECONTEXT::removeAllGuides() {
    guides_.horizontal.clear(), guides_.vertical.clear();
}

void KV_BASECONTEXT::drawGuides(KvDC *dc, QWidget *window, RECT area, RECT excluded) {
    // Image devices have no painter, so they get no guides.
    if (!guides_.shown || !window || !dc || !dc->painter())
        return;
    const GridGeometry geometry{imageRect_, ScaleOf(xf_), image_->GetW(), image_->GetH()};
    DrawGuidesExcluding(*dc->painter(), guides_, geometry, ToQRect(area), ToQRect(excluded));
}

void KV_BASECONTEXT::SetColorProfile(const char *profile, const char *second, int intent, int secondIntent) {
    // Stays true from the first call on, whatever the arguments, and lets InvalidatePalette work
    // for every image type.
    profileSet_ = true;
    profile_->Set(profile ? profile : "", second ? second : "", intent, secondIntent);
}

void KV_BASECONTEXT::KeepPalette(std::vector<PALETTEENTRY> entries) {
    // Starting from a fresh ContextPalette also resets remapValid, so a table made for the old
    // entries is not used with the new ones.
    palette_ = ContextPalette();
    palette_.entries = std::move(entries);
    hasPalette_ = true;
}

void KV_BASECONTEXT::CorrectPaletteEntries(std::vector<PALETTEENTRY> &entries) {
    // The correction comes first and the monitor gamma is applied to its result; the other order
    // would give different values.
    if (correction_ && !entries.empty())
        correction_->SetPaletteGamma(entries.data(), int(entries.size()));
    if (gammaIsNeutral())
        return;
    for (PALETTEENTRY &e : entries) {
        e.peRed = gammaTables_[0][e.peRed];
        e.peGreen = gammaTables_[1][e.peGreen];
        e.peBlue = gammaTables_[2][e.peBlue];
    }
}

std::vector<PALETTEENTRY> KV_BASECONTEXT::WorkAreaPalette() const {
    const int type = image_->GetType();
    std::vector<PALETTEENTRY> entries;
    if (type == WA_GRAY || type == WA_16GRAY) {
        // 16-bit grey gets the same 256 levels as 8-bit grey.
        for (int i = 0; i < 256; ++i)
            entries.push_back(PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0});
    } else if (type == WA_1BIT) {
        entries = {PALETTEENTRY{0, 0, 0, 0}, PALETTEENTRY{255, 255, 255, 0}};
    } else {
        // Stays empty when the work area reports no palette, or a negative size.
        entries.resize(size_t(std::max(0, image_->GetPaletteSize())));
        if (!entries.empty())
            image_->GetPaletteEntries(0, static_cast<unsigned short>(entries.size()), entries.data());
    }
    return entries;
}

std::vector<PALETTEENTRY> KV_BASECONTEXT::BuildFormatPalette(const KV_CDOPT &o) const {
    if (o.imagePalette)
        return WorkAreaPalette();
    KDLOGPALETTE logical;
    // The dithering is opened only to have the logical palette filled in, and closed at once. The
    // entries live in the local structure, so they can be copied after the handle has ended.
    KDHANDLE h = KDInitRowDithering(o.model, o.colours, o.flags, 0, &logical, 0, 0, 0, 0, 0);
    if (!h)
        return {};
    KDEndRowDithering(h);
    return std::vector<PALETTEENTRY>(logical.palPalEntry, logical.palPalEntry + logical.palNumEntries);
}

void KV_BASECONTEXT::TranslateThroughProfile(std::vector<PALETTEENTRY> &entries) const {
    profile_->TranslatePalette(entries);
}

// Layers.

QRegion KV_BASECONTEXT::LayerArea(const Layer &layer) const {
    // The layer's own transform leads from its pixels to the work area, the context's from there
    // to the window, so the order is fixed.
    RECT r = layer.extent;
    layer.xf.RevXForm(r, KVXF_MODE_COVERING);
    xf_.RevXForm(r, KVXF_MODE_COVERING);
    return QRegion(ToQRect(r));
}

void KV_BASECONTEXT::AnnounceLayer(const Layer &layer) {
    if (!layer.shown())
        return;
    const QRegion area = LayerArea(layer);
    Announce(&area, 0);
}

long KV_BASECONTEXT::AddLayer(WA *image, WA *mask, const KVXFORM &xf, ReadWriteWA *overlay) {
    if (!image || !mask || (mask->GetType() != WA_1BIT && mask->GetType() != WA_GRAY))
        return 0;
    Layer &layer = layers_.AddFront();
    layer.image = image;
    layer.mask = mask;
    layer.xf = xf;
    layer.extent = RECT{0, 0, image->GetW(), image->GetH()};
    // Called last because it announces an area computed from xf and extent.
    SetLayerOverlay(layer.id, overlay, nullptr);
    return layer.id;
}

int KV_BASECONTEXT::DeleteLayer(long id) {
    Layer *layer = layers_.Find(id);
    if (!layer)
        return 0;
    // Done while the layer can still be found, so that the place it covered is announced.
    SetLayerOverlay(id, nullptr, nullptr);
    layers_.Remove(*layer);
    return 1;
}

KV_BASECONTEXT::ReadWriteWA *KV_BASECONTEXT::GetLayerOverlay(long id) {
    Layer *layer = layers_.Find(id);
    return layer ? layer->overlay : nullptr;
}

int KV_BASECONTEXT::SetLayerOverlay(long id, ReadWriteWA *overlay, ReadWriteWA **old) {
    Layer *layer = layers_.Find(id);
    if (!layer)
        return 0;
    if (old)
        *old = layer->overlay;
    if (layer->overlay != overlay) {
        layer->overlay = overlay;
        // Announced without asking shown(), so that taking an overlay away also causes a redraw.
        const QRegion area = LayerArea(*layer);
        Announce(&area, 0);
    }
    return 1;
}

// Flag 1 keeps the transform, flag 2 keeps the order. Position -1 is the front, -2 the back, -3
// one step forward, -4 one step back; another value is the id of the layer to go behind. An
// unknown id returns 0 before anything has changed.
int KV_BASECONTEXT::PlaceLayer(long id, long position, const KVXFORM &xf, int flags) {
    Layer *layer = layers_.Find(id);
    if (!layer)
        return 0;
    if (!(flags & 2)) {
        Layer *anchor = nullptr;
        bool move = false;
        switch (position) {
        case -1:
            move = layer != layers_.first();
            break;
        case -2:
            move = layer != layers_.last();
            break;
        case -3:
            move = layer->prev != nullptr;
            // In the order 1, 2, 3, moving 3 forward gives anchor 1 and the order 1, 3, 2. Moving
            // 2 forward finds no anchor, which below means the front.
            anchor = layer->prev ? layer->prev->prev : nullptr;
            break;
        case -4:
            move = layer->next != nullptr;
            anchor = layer->next;
            break;
        default:
            anchor = layers_.Find(position);
            if (!anchor)
                return 0;
            // A layer must not be inserted after itself, since it is unlinked first, and one
            // already behind the anchor stays put.
            move = anchor != layer && layer->prev != anchor;
            break;
        }
        if (move) {
            layers_.Unlink(*layer);
            if (position == -1 || (position == -3 && !anchor))
                layers_.InsertFront(*layer);
            else if (position == -2)
                layers_.InsertBack(*layer);
            else
                layers_.InsertAfter(*layer, *anchor);
            AnnounceLayer(*layer);
        }
    }
    if (!(flags & 1) && xf != layer->xf) {
        // Announced twice: once for the area being left, once for the area taken up.
        AnnounceLayer(*layer);
        layer->xf = xf;
        AnnounceLayer(*layer);
    }
    return 1;
}

// The ids -1 and -2 stand for the ends of the list, so a caller can start at -1 and follow next
// until it gets -2. For these two, xf receives a default transform. Null outputs are skipped.
int KV_BASECONTEXT::GetLayerInfo(long id, long *zpos, long *prev, long *next, KVXFORM *xf) {
    long z, p, n;
    KVXFORM t;
    if (id == -1) {
        z = -1, p = -1, n = layers_.first() ? layers_.first()->id : -2;
    } else if (id == -2) {
        z = layers_.count(), p = layers_.last() ? layers_.last()->id : -1, n = -2;
    } else {
        Layer *layer = layers_.Find(id);
        if (!layer)
            return 0;
        z = layers_.IndexOf(*layer);
        p = layer->prev ? layer->prev->id : -1;
        n = layer->next ? layer->next->id : -2;
        t = layer->xf;
    }
    if (zpos)
        *zpos = z;
    if (prev)
        *prev = p;
    if (next)
        *next = n;
    if (xf)
        *xf = t;
    return 1;
}

KV_BASECONTEXT::WA *KV_BASECONTEXT::GetLayerImage(long id) {
    Layer *layer = layers_.Find(id);
    if (!layer)
        return nullptr;
    // The caller receives a reference of its own and has to release it.
    layer->image->AddRef();
    return layer->image.get();
}

KV_BASECONTEXT::WA *KV_BASECONTEXT::GetLayerMask(long id) {
    Layer *layer = layers_.Find(id);
    if (!layer)
        return nullptr;
    // As with the layer image, the added reference belongs to the caller.
    layer->mask->AddRef();
    return layer->mask.get();
}

} // namespace kvblit
