// The paint pipeline of every context: the update region through the tile cache (or straight
// to the device), each rectangle rendered into a strip and put on the device.
#include "base_context.h"
#include "colour_profile.h"
#include "option_rules.h"
#include "paint_output.h"
#include "row_expand.h"
#include "row_renderer.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace kvblit {

namespace {

// The background choice belongs to each target: a tile is always painted with 1, the device with
// what the caller asked for.
struct Target {
    KvDC *dc;
    int forceBackground;
};

// The remainder of a negative number is negative in C++, so 8 is added: -3 gives 5.
int Mod8(int64_t v) {
    return int(((v % 8) + 8) % 8);
}

RECT ToRECT(const QRect &r) {
    return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace

// One paint: holds the targets and renders rectangles for the context.
class PaintPass {
public:
    explicit PaintPass(KV_BASECONTEXT &context) : c_(context) {}

    void RenderRect(const QRect &rect, const std::vector<Target> &targets);
    void RenderRegion(KvDC &dc, const QRegion &region, int forceBackground, int flags);

private:
    KV_BASECONTEXT &c_;
    std::vector<BYTE> row24_;
};

void PaintPass::RenderRect(const QRect &rect, const std::vector<Target> &targets) {
    if (rect.isEmpty())
        return;
    const KVXFORM &xf = c_.xf_;
    const int W = c_.image_->GetW(), H = c_.image_->GetH();
    RowGeometry g;
    // Both phases are measured from the picture and the dither origin, not from the rectangle, so
    // the pattern continues across neighbouring rectangles. With origin 0, image left 5 and rect
    // left 20, phaseX is 15 mod 8 = 7.
    g.phaseX = Mod8(int64_t(rect.left()) - c_.ditherOrigin_.x - c_.imageRect_.left());
    // Counted from the lower edge, as rows are rendered upwards. With origin and image top 0 and
    // bottom 9, this is -10, giving 6.
    g.phaseY = Mod8(int64_t(c_.ditherOrigin_.y) + c_.imageRect_.top() - (int64_t(rect.bottom()) + 1));
    const KDLOGPALETTE *palette = c_.GetOptimizedPaletteData();
    // Every zoom renders window pixels, each sampling the work-area pixel under its centre:
    // shrinking the picture reads only the pixels it shows.
    const double scale = std::abs(double(xf.GetXFactor().anum()) / double(xf.GetXFactor().den()));
    g.xf = xf;
    g.left = rect.left();
    g.right = rect.right() + 1;
    RowRenderer renderer(c_, c_.effective_, g, c_.maskForPaint(), palette);
    c_.BeginRows(g.xf);
    const StripFormat format = c_.SetupStripFormat(ToRECT(rect));
    const int width = rect.width(), height = rect.height();
    const bool colourManaged = format.bits == 24 && c_.profile_->HasTransform();
    // One true-colour image device with nothing between it and the strip: its pixels are the strip.
    QImage onDevice;
    // A tile target or a colour profile needs the strip as a separate image. If DeviceWindow
    // returns a null image, the ordinary strip is used.
    if (targets.size() == 1 && format.bits == 24 && !colourManaged)
        onDevice = DeviceWindow(*targets.front().dc, rect);
    QImage &strip = onDevice.isNull() ? c_.strips_.Strip(width, height, format) : onDevice;
    const int outBits = renderer.outputBits();
    // Rows are rendered with three bytes per pixel while the strip has four, so 24-bit rows pass
    // through this buffer. It is kept for the whole paint.
    row24_.resize(size_t(width) * 3 + 8);
    const bool mayRepeat = !renderer.rowDependent() && !c_.correction_;
    int previousRow = -1;
    // 24-bit rows nobody corrects go from the work area straight into the strip.
    const bool inPlaceAllowed = mayRepeat && outBits == 24 && c_.gammaIsNeutral();
    // Bottom to top, so that the line below is finished when a repeated row copies it. At double
    // size, about every second row is such a copy.
    for (int y = rect.bottom(); y >= rect.top(); --y) {
        BYTE *line = strip.scanLine(y - rect.top());
        const int waRow = renderer.WorkAreaRow(y);
        if (mayRepeat && waRow == previousRow) {
            // Same work-area row as the row below and nothing row-dependent: copy it.
            std::memcpy(line, strip.constScanLine(y - rect.top() + 1),
                        size_t(width) * (outBits == 24 ? 4 : 1));
            continue;
        }
        previousRow = waRow;
        BYTE *out = outBits == 24 ? row24_.data() : line;
        if (inPlaceAllowed) {
            // A null answer means this row cannot be read directly and takes the full path below.
            if (const BYTE *in = renderer.RowInPlace(y)) {
                ExpandToRGB32(in, reinterpret_cast<QRgb *>(line), width);
                continue;
            }
        }
        renderer.RenderRow(y, out);
        // Corrections work on the rendered bytes, before they are expanded to 32 bits.
        c_.CorrectOutputPixels(g.xf, out, outBits, g.left, g.right, y);
        c_.CorrectOutputRow(out, outBits, width);
        if (outBits == 24)
            ExpandToRGB32(out, reinterpret_cast<QRgb *>(line), width);
    }
    const QImage *shown = &strip;
    if (colourManaged) {
        QImage &second = c_.strips_.Second(width, height);
        // If the translation fails, the untranslated strip is shown.
        if (c_.profile_->TranslateStrip(strip, width, height, second))
            shown = &second;
    }
    for (const Target &t : targets) {
        // A strip that lies in the device itself is already in place.
        if (onDevice.isNull())
            DrawStrip(*t.dc, *shown, width, height, rect, t.forceBackground);
        // Drawn after the strip so that the lines lie on top, and on every target, the tile
        // included.
        if ((c_.grid_.shown || c_.guides_.shown) && t.dc->painter() && !c_.clientRect_.isEmpty()) {
            const GridPlan plan = PlanGrid(c_.grid_, scale, W, H);
            const GridGeometry geometry{c_.imageRect_, scale, W, H};
            DrawGridAndGuides(*t.dc->painter(), c_.grid_, plan, c_.guides_, geometry,
                              c_.clientRect_ & c_.imageRect_ & rect);
        }
    }
    c_.EndRows();
}

void PaintPass::RenderRegion(KvDC &dc, const QRegion &region, int forceBackground, int flags) {
    // The straight path below renders this whole box, even where the region has gaps, and leaves
    // invalid_ as it was.
    const QRect box = region.boundingRect();
    // Tiles are kept only for true-colour devices; an image device takes the straight path.
    if ((flags & 1) || !dc.painter()) {
        RenderRect(box, {{&dc, forceBackground}});
        return;
    }
    for (Tile *tile : c_.tiles_.TilesMeeting(box)) {
        const QRect t = tile->rect & c_.imageRect_;
        if (t.isEmpty())
            continue;
        QRegion p0;
        if (tile->bitmap.isNull()) {
            tile->bitmap = QImage(TileCache::kTileSize, TileCache::kTileSize, QImage::Format_RGB32);
            // Without memory for a tile, its part is rendered directly and not cached.
            if (tile->bitmap.isNull()) {
                RenderRect(t, {{&dc, forceBackground}});
                continue;
            }
            // A new bitmap has undefined pixels, so its whole image part counts as invalid, not
            // just the part wanted now.
            c_.invalid_ += t;
            p0 = QRegion(t);
        } else {
            p0 = c_.invalid_ & t;
        }
        QRegion v = region & t;
        // Only pixels both out of date and asked for need rendering. Taking their bounding box may
        // render some valid pixels again, but needs just one call.
        const QRect p = (p0 & v).boundingRect();
        if (!p.isEmpty()) {
            QPainter tilePainter(&tile->bitmap);
            // Lets the tile be painted in window coordinates, as the device is.
            tilePainter.translate(-tile->rect.topLeft());
            KvDC tileDC(&tilePainter);
            // One rendering serves both the device and the tile.
            RenderRect(p, {{&dc, forceBackground}, {&tileDC, 1}});
            // Done after rendering, so an exception leaves the area invalid for the next paint.
            c_.invalid_ -= p;
            v -= p;
        }
        // What remains was valid already and comes from the tile.
        if (!v.isEmpty()) {
            QPainter *painter = dc.painter();
            painter->save();
            // Intersecting keeps a clip the caller has set, and the clip keeps the copy to the
            // pixels still owed.
            painter->setClipRegion(v, Qt::IntersectClip);
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->drawImage(t.topLeft(), tile->bitmap, t.translated(-tile->rect.topLeft()));
            painter->restore();
        }
    }
}

void KV_BASECONTEXT::Paint(KvDC *dc, const QRegion *update, QWidget *window, int forceBackground, int flags,
                           KvPalette **paletteOut) {
    try {
        clientRect_ = window ? window->rect() : QRect();
        // Set before any early return, so the caller never reads an unset pointer.
        if (paletteOut)
            *paletteOut = nullptr;
        if (!dc)
            return;
        const QRegion r = update ? imageRegion_ & *update : imageRegion_;
        // Returning here keeps the change flags for the next paint that has something to show.
        if (r.boundingRect().isEmpty())
            return;
        effective_ = EffectiveOptions(requested_, image_->GetType(), image_->GetPaletteSize());
        const int f = PrepareForPaint();
        if (f & kInvalidateEverything)
            invalid_ = imageRegion_;
        // With a layer shown, tiles are neither read nor filled.
        if ((f & kPaintDirect) || layers_.AnyShown())
            flags |= 1;
        {
            PaintPass pass(*this);
            pass.RenderRegion(*dc, r, forceBackground, flags);
        }
        // The flags are cleared only after EndPaint. A paint that throws leaves them set, so the
        // next one handles the same changes again.
        EndPaint();
        changes_ = 0;
        paintedOnce_ = true;
        if (f & kAnnounceRest) {
            // Rendering this paint may have shown that areas outside its update are out of date
            // too; only those are announced.
            const QRegion q = invalid_ - r;
            if (!q.isEmpty())
                SendRedraw(&q, &q, f & kPaletteRebuilt);
        }
        if (paletteOut && hasPalette_ && palette_.entries.size() <= 256) {
            // The copy belongs to the caller, who deletes it.
            auto *copy = new KvPalette;
            copy->count = int(palette_.entries.size());
            std::copy(palette_.entries.begin(), palette_.entries.end(), copy->entries);
            *paletteOut = copy;
        }
    } catch (...) {
        // A paint that cannot go on ends where it was; what was painted stays.
    }
}

} // namespace kvblit
