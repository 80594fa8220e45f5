// Outline display: seven outline methods with paint, change, erase and free operations.
#include <kvfrg/frg_bound.h>

#include "contour.h"
#include "outline_paint.h"
#include "record.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <vector>

using namespace kvfrg;

// Keeps a fragment's outline on a window in step with the fragment by storing what was last
// painted and comparing it with the present state. ChangeFrgBound adds the areas to erase and
// paint, DeleteFrgBound removes the old outline, and PaintFrgBound draws the new one and then
// stores it, in that order. Outlines drawn by inversion are removed by drawing the stored shape
// again, so the stored copy, contours and phase must stay untouched until the erase is done; the
// two copy methods ask the window to repaint instead.
enum Method { kFrameInvert, kContourCopy, kContourInvert, kEllipseXor, kFrameCopy, kLineXor, kPolylineXor };

// State flags.
constexpr int kChanged = 1, kOnlyMoved = 2, kRebuild = 4;

// Snapshot of the last painted outline, owned through FRGBOUND's data pointer. It holds its own
// references to the copy and the mask and gives them up when destroyed.
struct FrgBoundData {
    int method = 0;
    FRAGMENT copy = nullptr;
    // Pending work as a sum of the state flags. It is cleared after a successful paint, so a
    // failed one leaves the work to be done again.
    int state = 0;
    bool remembered = false;
    bool rememberedInverted = false;
    VXRect bound{};
    // Pattern phase of the last paint, except for the polyline method, which stores the open flag
    // here (0 or 4).
    int phase = 0;
    // Contour methods.
    FRAGMENT mask = nullptr;
    VXRect maskRect{};
    // True while chains match the mask, the method and tracedInverted; clearing it alone forces a
    // new trace of the same mask.
    bool traced = false;
    bool tracedInverted = false;
    Contours chains;

    ~FrgBoundData() {
        DeleteFragment(copy);
        DeleteFragment(mask);
    }
    // The chains are positioned relative to the mask's corner, so they are dropped together with
    // it.
    void DropContours() {
        DeleteFragment(mask);
        mask = nullptr;
        chains.clear();
        traced = false;
    }
};

namespace {

bool IsContour(int method) {
    return method == kContourCopy || method == kContourInvert;
}
// The contour methods erase from their traced chains and therefore need no copy of the fragment.
bool KeepsCopy(int method) {
    return !IsContour(method);
}
bool DrawsByInversion(int method) {
    return method != kContourCopy && method != kFrameCopy;
}

// Flag bit 2 selects the inversion-drawn outlines; without it a copy method is used. An ellipse
// gives kEllipseXor with flags 2 and kContourCopy with flags 0. An invalid fragment gives
// kFrameInvert, which then draws nothing.
int ChooseMethod(const FRGBOUND &b) {
    const int type = GetFragmentType(b.fragment);
    if (type < 0)
        return kFrameInvert;
    const bool shape = (b.flags & 2) != 0;
    if (!shape)
        return type == FRG_RECT || type == FRG_EMPTY ? kFrameCopy : kContourCopy;
    switch (type) {
    case FRG_RECT:
    case FRG_EMPTY:
        return kFrameInvert;
    case FRG_ELLIPSE:
        return kEllipseXor;
    case FRG_POLYGON:
        return kPolylineXor;
    case FRG_LINE:
        return kLineXor;
    default:
        return kContourInvert;
    }
}

QRect ClientRect(QWidget *window) {
    return window ? window->rect() : QRect();
}

QRect PictureWindow(const FRGBOUND &b) {
    return ToWindow(b.xform, b.picture, 64);
}

// A fragment's area in the window: its bound mapped and clipped to the picture, widened by 1;
// the client rectangle when it is inverted or has no bound.
QRect AreaOf(const FRGBOUND &b, const VXRect *bound, bool inverted, QWidget *window) {
    // An inverted fragment selects what lies outside its bound, so its outline can reach beyond
    // that bound.
    if (inverted || !bound)
        return ClientRect(window);
    const QRect r = ToWindow(b.xform, ToRECT(*bound), 64).intersected(PictureWindow(b));
    // An empty area must not be widened: a null rectangle would grow to 2 by 2 and cause a
    // needless update.
    return r.isEmpty() ? r : r.adjusted(-1, -1, 1, 1);
}

QRect CurrentArea(const FRGBOUND &b, QWidget *window) {
    if (!IsValid(b.fragment))
        return QRect();
    VXRect bound{};
    const bool ok = GetFragmentBoundRect(b.fragment, &bound) != 0;
    return AreaOf(b, ok ? &bound : nullptr, IsFrgInverted(b.fragment) != 0, window);
}

// Uses the stored bound but the present transform and picture, so the result is the old outline's
// place under the current mapping.
QRect RememberedArea(const FRGBOUND &b, const FrgBoundData &d, QWidget *window) {
    return d.remembered ? AreaOf(b, &d.bound, d.rememberedInverted, window) : QRect();
}

QRect FrameRect(const FRGBOUND &b, const VXRect &bound, bool inverted, bool clipToPicture) {
    QRect r = ToWindow(b.xform, ToRECT(bound), 64);
    if (clipToPicture)
        r = r.intersected(PictureWindow(b));
    // For an inverted fragment the frame moves one pixel outward, onto the selected side of the
    // edge.
    return inverted ? r.adjusted(-1, -1, 1, 1) : r;
}

// XOR with white flips each colour bit, so a channel goes 0x30, 0xCF, 0x30 over two drawings.
// Antialiasing is off because blended edge pixels would not cancel out, and width 0 keeps the line
// one pixel wide at any scale.
void SetXorPen(QPainter &painter) {
    painter.setPen(QPen(Qt::white, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

// The point is taken by value because RevXForm converts it in place; the fragment's own points
// stay as they are.
QPoint MapPoint(const KVXFORM &xform, POINT p, int options) {
    xform.RevXForm(p, options);
    return {p.x, p.y};
}

// Draws the inversion-drawn shape of a fragment (methods 0, 3, 5, 6); drawing it twice
// restores the window.
void DrawShape(const FRGBOUND &b, FRAGMENT f, int method, int phase, bool open, QPainter &painter) {
    VXRect bound{};
    GetFragmentBoundRect(f, &bound);
    const bool inverted = IsFrgInverted(f) != 0;
    painter.save();
    switch (method) {
    case kFrameInvert:
        SelectPattern(painter, phase);
        DrawFrame(painter, FrameRect(b, bound, inverted, false), Rop::PatInvert);
        break;
    case kEllipseXor:
        SetXorPen(painter);
        painter.drawEllipse(FrameRect(b, bound, inverted, false));
        break;
    case kLineXor: {
        POINT p0{}, p1{};
        GetLineBeginPoint(f, &p0);
        GetLineEndPoint(f, &p1);
        SetXorPen(painter);
        painter.drawLine(MapPoint(b.xform, p0, 32), MapPoint(b.xform, p1, 32));
        break;
    }
    case kPolylineXor: {
        const int n = GetPolygonFrgSize(f);
        const POINT *points = GetPolygonFrgArray(f);
        QPolygon polygon;
        for (int i = 0; i < n; ++i)
            polygon << MapPoint(b.xform, points[i], 16);
        SetXorPen(painter);
        // An open polygon leaves out the closing edge. Erasing has to use the same choice as
        // painting, or that one edge would stay on the window.
        if (open)
            painter.drawPolyline(polygon);
        else
            painter.drawPolygon(polygon);
        break;
    }
    default:
        break;
    }
    painter.restore();
}

// Builds the outline in up to three stages, mask, traced chains and drawing, and reuses whatever
// is still valid. Returns false only when no mask can be made.
bool PaintContour(FRGBOUND &b, FrgBoundData &d, QPainter &painter) {
    if (!IsValid(b.fragment)) {
        d.DropContours();
        return true;
    }
    const bool inverted = IsFrgInverted(b.fragment) != 0;
    // Inversion changes which side the contour follows but not the mask pixels, so only the trace
    // is redone.
    if (d.traced && d.tracedInverted != inverted)
        d.traced = false;
    // The copy method makes a new mask after any change, even a pure move. The inversion method
    // does so only for kRebuild and handles a pure move by shifting the mask it has.
    const bool rebuild =
        d.method == kContourCopy ? (d.state & kChanged) || !d.mask : (d.state & kRebuild) != 0;
    if (d.method == kContourInvert && !rebuild && (d.state & kOnlyMoved) && d.mask && d.remembered) {
        VXRect now{};
        if (GetFragmentBoundRect(b.fragment, &now)) {
            // The stored bound is still the old one, since Remember runs after painting. From (10,
            // 10) to (15, 8) the shift is (5, -2).
            const int dx = now.x - d.bound.x, dy = now.y - d.bound.y;
            OffsetVXRect(&d.maskRect, dx, dy);
            const POINT corner{d.maskRect.x, d.maskRect.y};
            // The new position is written to a fresh clone, so another holder of the old mask does
            // not see it move. The chains stay valid because they are relative to the mask's
            // corner.
            FRAGMENT moved = CreateFragmentIndirect(d.mask);
            if (moved) {
                As<MaskRecord>(moved)->x = corner.x;
                As<MaskRecord>(moved)->y = corner.y;
                DeleteFragment(d.mask);
                d.mask = moved;
            }
        }
    } else if (rebuild) {
        d.DropContours();
    }
    if (!d.mask) {
        d.mask = CreateMaskIndirect(b.fragment, nullptr);
        if (!d.mask)
            return false;
        GetMaskRect(d.mask, &d.maskRect);
    }
    if (!d.traced) {
        auto *wa = As<MaskRecord>(d.mask)->wa;
        const int w = wa->GetW(), h = wa->GetH();
        // Rows are packed without padding: with w = 5, row 2 starts at byte 10. Widening before
        // the multiplication keeps large sizes from overflowing int.
        std::vector<uint8_t> pixels(std::size_t(w) * h);
        auto access = wa->GetReadAccess();
        for (int y = 0; y < h; ++y)
            std::copy_n(access->GetReadRow(y), w, pixels.data() + std::size_t(y) * w);
        ContourSource source{pixels.data(), w, h, inverted, QRect(), d.method == kContourCopy};
        if (d.method == kContourCopy)
            source.area = ToQRect(b.picture).translated(-d.maskRect.x, -d.maskRect.y);
        else
            source.area = inverted ? QRect(-1, -1, w + 2, h + 2) : QRect(0, 0, w, h);
        d.chains = TraceContours(source);
        d.traced = true;
        d.tracedInverted = inverted;
    }
    painter.save();
    SelectPattern(painter, b.phase);
    const ContourPaint paint{&b.xform, ToQRect(b.picture), QPoint(d.maskRect.x, d.maskRect.y),
                             d.method == kContourCopy,
                             d.method == kContourCopy ? Rop::PatCopy : Rop::PatInvert};
    DrawContours(painter, d.chains, paint);
    painter.restore();
    // Set after restore so that the picture clip stays on the caller's painter; a clip already
    // there is narrowed, not replaced.
    if (d.method == kContourCopy)
        painter.setClipRect(PictureWindow(b), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    d.phase = b.phase;
    return true;
}

// The picture clip is set before save, so it remains on the caller's painter after the frame is
// drawn.
bool PaintFrameCopy(FRGBOUND &b, FrgBoundData &d, QPainter &painter) {
    const QRect picture = PictureWindow(b);
    painter.setClipRect(picture, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    d.phase = b.phase;
    if (!IsValid(b.fragment))
        return true;
    VXRect bound{};
    GetFragmentBoundRect(b.fragment, &bound);
    const bool inverted = IsFrgInverted(b.fragment) != 0;
    const QRect frame = FrameRect(b, bound, inverted, true);
    painter.save();
    SelectPattern(painter, b.phase);
    DrawFrame(painter, frame, Rop::PatCopy);
    // An inverted selection lies between the picture's edge and the frame, so the picture's edge
    // is outlined too. The frame's interior is cut out of the clip: a frame at (10, 10) sized 20
    // by 20 leaves a hole at (11, 11) sized 18 by 18.
    if (inverted) {
        QRegion outside(picture);
        outside -= QRegion(frame.adjusted(1, 1, -1, -1));
        painter.setClipRegion(outside, Qt::IntersectClip);
        DrawFrame(painter, picture, Rop::PatCopy);
    }
    painter.restore();
    return true;
}

bool Paint(FRGBOUND &b, FrgBoundData &d, QPainter &painter) {
    switch (d.method) {
    case kContourCopy:
    case kContourInvert:
        return PaintContour(b, d, painter);
    case kFrameCopy:
        return PaintFrameCopy(b, d, painter);
    default:
        if (IsValid(b.fragment))
            DrawShape(b, b.fragment, d.method, b.phase, (b.flags & 4) != 0, painter);
        // The polyline is drawn without a pattern, so the slot records whether it was open, which
        // Erase needs to repeat the same drawing.
        d.phase = d.method == kPolylineXor ? (b.flags & 4) : b.phase;
        return true;
    }
}

// Points are compared in order, so the same outline starting at another corner counts as
// different. Two empty polygons are equal, and their arrays are not read.
bool SamePoints(FRAGMENT a, FRAGMENT b) {
    const int n = GetPolygonFrgSize(a);
    if (n != GetPolygonFrgSize(b))
        return false;
    return n <= 0 || std::equal(GetPolygonFrgArray(a), GetPolygonFrgArray(a) + n, GetPolygonFrgArray(b),
                                [](const POINT &p, const POINT &q) { return p.x == q.x && p.y == q.y; });
}

// Swapped end points count as a different line.
bool SameLine(FRAGMENT a, FRAGMENT b) {
    POINT a0{}, a1{}, b0{}, b1{};
    GetLineBeginPoint(a, &a0);
    GetLineEndPoint(a, &a1);
    GetLineBeginPoint(b, &b0);
    GetLineEndPoint(b, &b1);
    return a0.x == b0.x && a0.y == b0.y && a1.x == b1.x && a1.y == b1.y;
}

// Compares the stored outline with the present one and adds to the two regions; nothing is drawn
// here. An outline that appeared is only painted, one that vanished is only erased, and one that
// differs is both.
int Change(FRGBOUND &b, FrgBoundData &d, const QRegion *update, QRegion &erase, QRegion &paint,
           QWidget *window) {
    const QRect client = ClientRect(window);
    const bool fragment = IsValid(b.fragment);
    const bool inverted = fragment && IsFrgInverted(b.fragment);
    VXRect bound{};
    if (fragment)
        GetFragmentBoundRect(b.fragment, &bound);
    const QRect updateBox =
        update && !update->isEmpty() ? update->boundingRect().adjusted(-1, -1, 1, 1) : QRect();
    switch (d.method) {
    case kContourCopy:
    case kFrameCopy: {
        bool needErase = false, needPaint = false, rebuild = false;
        if (d.method == kFrameCopy) {
            VXRect old{};
            if (d.copy)
                GetFragmentBoundRect(d.copy, &old);
            // A phase step is left out here: the opaque pattern covers its own old pixels, so it
            // needs a repaint but no erase.
            const bool differs =
                d.copy && fragment && (!EqualVXRect(&old, &bound) || IsFrgInverted(d.copy) != inverted);
            needErase = (d.copy && !fragment) || differs;
            needPaint = (fragment && !d.copy) || differs || (fragment && b.phase != d.phase);
            rebuild = needErase || (fragment && !d.copy) || differs;
        } else {
            // Only presence, inversion and phase are checked for contours; changes of shape have
            // to arrive through the update region handled below.
            const bool inversionDiffers = d.remembered && fragment && d.rememberedInverted != inverted;
            needErase = (d.remembered && !fragment) || inversionDiffers;
            needPaint = (fragment && !d.remembered) || inversionDiffers || (fragment && b.phase != d.phase);
            rebuild = needErase || (fragment && !d.remembered);
        }
        if (rebuild)
            d.state |= kChanged | kRebuild;
        if (needErase)
            erase += RememberedArea(b, d, window);
        if (needPaint)
            paint += CurrentArea(b, window);
        if (d.method == kContourCopy && !updateBox.isEmpty()) {
            erase += updateBox;
            paint += updateBox;
        }
        return 1;
    }
    case kContourInvert: {
        // Unlike the copy methods, a new phase needs an erase as well, because the old pattern
        // must be inverted back before the new one is drawn.
        const bool changed =
            d.remembered && fragment && (d.rememberedInverted != inverted || b.phase != d.phase);
        if (fragment && !d.remembered)
            paint += client;
        else if (d.remembered && !fragment)
            erase += client;
        else if (changed) {
            erase += client;
            paint += client;
        } else if (!updateBox.isEmpty()) {
            erase += updateBox;
            paint += updateBox;
        }
        return 1;
    }
    default: {
        if (!d.copy && !fragment)
            return 1;
        if (fragment && !d.copy) {
            paint += client;
            return 1;
        }
        if (d.copy && !fragment) {
            erase += client;
            return 1;
        }
        VXRect old{};
        GetFragmentBoundRect(d.copy, &old);
        // Each method compares just what its drawing is made from: end points for a line, points
        // and the open flag for a polyline, and bound, inversion and phase for the others.
        bool differs;
        if (d.method == kLineXor)
            differs = !SameLine(d.copy, b.fragment);
        else if (d.method == kPolylineXor)
            differs = !SamePoints(d.copy, b.fragment) || d.phase != (b.flags & 4);
        else
            differs = !EqualVXRect(&old, &bound) || IsFrgInverted(d.copy) != inverted || b.phase != d.phase;
        if (differs) {
            erase += client;
            paint += client;
        }
        return 1;
    }
    }
}

// Copy methods have the window repaint itself, while inversion methods draw the old shape a second
// time. The latter need a painter; without one the old outline stays on the window.
int Erase(FRGBOUND &b, FrgBoundData &d, QPainter *painter, const QRegion &region, QWidget *window) {
    switch (d.method) {
    case kContourCopy:
    case kFrameCopy:
        if (window) {
            // An inverted outline may reach the picture's edge, outside the given region, so the
            // whole window is updated.
            if (d.rememberedInverted)
                window->update();
            else
                window->update(region);
        }
        if (!IsValid(b.fragment)) {
            // Marks the change so that DeleteFrgBound goes on to clear the stored outline.
            d.state |= kChanged | kRebuild;
            if (d.method == kContourCopy)
                d.DropContours();
        }
        return 1;
    case kContourInvert:
        // Uses the chains, mask corner and phase of the last paint. The next paint may shift or
        // replace them, so the erase has to come first.
        if (painter && d.traced) {
            painter->save();
            SelectPattern(*painter, d.phase);
            DrawContours(
                *painter, d.chains,
                {&b.xform, ToQRect(b.picture), QPoint(d.maskRect.x, d.maskRect.y), false, Rop::PatInvert});
            painter->restore();
        }
        if (!IsValid(b.fragment))
            d.DropContours();
        return 1;
    default:
        if (painter && d.copy)
            DrawShape(b, d.copy, d.method, d.phase, d.method == kPolylineXor && d.phase != 0, *painter);
        return 1;
    }
}

void Remember(FRGBOUND &b, FrgBoundData &d) {
    // A pure move keeps the stored copy and shifts it. State 3 (changed and moved) qualifies;
    // state 7 also asks for a rebuild and takes a new snapshot.
    if (d.remembered && (d.state & (kRebuild | kOnlyMoved)) == kOnlyMoved && IsValid(b.fragment)) {
        VXRect now{};
        if (GetFragmentBoundRect(b.fragment, &now)) {
            if (d.copy) {
                const POINT corner{now.x, now.y};
                SetFragmentOriginPoint(d.copy, &corner);
            }
            // A move keeps the size, so only the corner is updated.
            d.bound.x = now.x;
            d.bound.y = now.y;
        }
    } else {
        // Clearing remembered makes the block below take a new snapshot, or leaves nothing stored
        // when the fragment is gone.
        DeleteFragment(d.copy);
        d.copy = nullptr;
        d.remembered = false;
    }
    if (IsValid(b.fragment) && !d.remembered) {
        if (KeepsCopy(d.method))
            d.copy = CreateFragmentIndirect(b.fragment);
        d.rememberedInverted = IsFrgInverted(b.fragment) != 0;
        GetFragmentBoundRect(b.fragment, &d.bound);
        d.remembered = true;
    }
}

FrgBoundData *NewData(int method) {
    auto *d = new FrgBoundData;
    d->method = method;
    // Both flags are set so that the first paint builds the outline and stores it.
    d->state = kChanged | kRebuild;
    return d;
}

} // namespace

extern "C" {

int PaintFrgBound(FRGBOUND *b, QPainter *painter, const QRegion *, QWidget *) {
    if (!b || !painter)
        return 0;
    try {
        const int method = ChooseMethod(*b);
        // The two contour methods can share a mask, so switching between them keeps the data; any
        // other switch starts afresh.
        if (b->data && b->data->method != method && !(IsContour(method) && IsContour(b->data->method)))
            FreeFrgBoundPrivateData(b);
        if (!b->data)
            b->data = NewData(method);
        FrgBoundData &d = *b->data;
        if (d.method != method) {
            d.method = method;
            // The mask is reused, but the traced area depends on the method, so the chains are
            // not.
            d.traced = false;
        }
        if (!Paint(*b, d, *painter))
            return 0;
        // Comes after Paint, which needs the old bound to work out how far the mask has moved.
        if (d.state & kChanged)
            Remember(*b, d);
        d.state &= ~(kChanged | kOnlyMoved | kRebuild);
        return 1;
    } catch (...) {
        return 0;
    }
}

int ChangeFrgBound(FRGBOUND *b, const QRegion *update, QRegion *erase, QRegion *paint, QWidget *window) {
    if (!b || !erase || !paint)
        return 0;
    try {
        const int method = ChooseMethod(*b);
        // With nothing stored there is nothing to erase, and the whole client area is to be
        // painted.
        if (!b->data) {
            b->data = NewData(method);
            *erase = QRegion();
            *paint = QRegion(ClientRect(window));
            return 1;
        }
        FrgBoundData &d = *b->data;
        // A null update, or a change of method, skips the comparison: the old area is erased and
        // the present one painted in full.
        if (d.method == method && update) {
            if (!update->isEmpty())
                d.state |= kChanged;
            // Flag bit 1 announces a pure move and is used up here. A rebuild still pending is
            // kept: state 5 becomes 7, so the move does not hide the earlier change.
            if (b->flags & 1) {
                d.state |= kChanged | kOnlyMoved;
                b->flags &= ~1;
            } else if (d.state & kChanged) {
                d.state |= kRebuild;
            }
            return Change(*b, d, update, *erase, *paint, window);
        }
        *erase += RememberedArea(*b, d, window);
        *paint += CurrentArea(*b, window);
        if (b->flags & 1) {
            d.state |= kChanged | kOnlyMoved;
            b->flags &= ~1;
        } else {
            d.state |= kChanged | kRebuild;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int DeleteFrgBound(FRGBOUND *b, QPainter *painter, const QRegion *region, QWidget *window) {
    if (!b || !b->data || b->data->method < kFrameInvert || b->data->method > kPolylineXor)
        return 0;
    FrgBoundData &d = *b->data;
    const QRegion area = region ? *region : QRegion(ClientRect(window));
    const int result = Erase(*b, d, painter, area, window);
    // Runs after Erase, which still needs the copy. Forgetting the outline keeps a second call
    // from inverting it back onto the window.
    if ((d.state & kChanged) && !IsValid(b->fragment)) {
        DeleteFragment(d.copy);
        d.copy = nullptr;
        d.remembered = false;
        d.state &= ~(kChanged | kOnlyMoved | kRebuild);
    }
    return result;
}

// Returns 1 when the outline is drawn by inversion, 0 when it is copied, and -1 before any data
// exists.
int GetFrgBoundMethodFlags(FRGBOUND *b) {
    if (!b || !b->data)
        return -1;
    return DrawsByInversion(b->data->method) ? 1 : 0;
}

// Leaves the window as it is. Afterwards DeleteFrgBound returns 0, since no stored outline remains
// to erase.
void FreeFrgBoundPrivateData(FRGBOUND *b) {
    if (!b)
        return;
    delete b->data;
    b->data = nullptr;
}

} // extern "C"
