/*
 * Turns drags on a four-cornered frame into new corners, and the finished frame into a warped or
 * scaled picture. A press picks a corner handle (1 to 4), an edge handle (5 to 8) or the body;
 * each move rebuilds the corners from dragOrigin_ and the whole offset since press_, so rounding
 * does not pile up during a drag. GetQuad and MapRect then give the shape that GetResult reports
 * and Apply hands to engine_. The base's OnMouseDown has to come first, as it sets press_ and
 * dragOrigin_. The perspective frame shares the corner tables but slides corners along the lines
 * of the frame's edges.
 */
#include <lacewyn/picture/distort_frames.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lacewyn {

namespace {

// The two corners of each edge handle 5..8, and the partner of each corner on its edges.
constexpr int kEdgeCorners[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
constexpr int kVerticalPartner[4] = {3, 2, 1, 0};
constexpr int kHorizontalPartner[4] = {1, 0, 3, 2};

int FrameDivisor(int d) {
    return d == 0 ? 1 : d;
}

} // namespace

// Adding half the run before dividing rounds instead of cutting off: from (0, 0) to (10, 5), x = 5
// gives (25 + 5) / 10 = 3 for the exact 2.5. FrameDivisor turns the zero run of a vertical line
// into 1.
int FrameLineY(POINT a, POINT b, int x) {
    return a.y + ((b.y - a.y) * (x - a.x) + ((b.x - a.x) >> 1)) / FrameDivisor(b.x - a.x);
}

int FrameLineX(POINT a, POINT b, int y) {
    return a.x + ((b.x - a.x) * (y - a.y) + ((b.y - a.y) >> 1)) / FrameDivisor(b.y - a.y);
}

void DistortInterface::OnMouseDown(POINT windowPoint) {
    TInterface::OnMouseDown(windowPoint);
    if (dragged_)
        return;
    // The base has tried the handles by now, so a hit here means the body, and later moves go to
    // MovingDrag. After a press outside, moves do nothing.
    moving_ = HitFrame(press_) != 0;
    if (moving_ && owner_)
        owner_->ShowCursor(FrameCursor::Grab);
}

void DistortInterface::OnMouseMove(POINT windowPoint) {
    const POINT p = ToWA(windowPoint);
    if (!pressed_ || MovingDrag(p) || !dragged_)
        return;
    const int dx = p.x - press_.x, dy = p.y - press_.y;
    switch (mode_) {
    case FrameDragMode::Distort:
        DistortDrag(dx, dy);
        // Stays set once the handle has moved, even if it comes back to its start, so OnMouseUp
        // still warps; a press without movement does not.
        changed_ = changed_ || dx != 0 || dy != 0;
        break;
    case FrameDragMode::Scale:
        ScalingDrag(dx, dy, p);
        changed_ = true;
        break;
    case FrameDragMode::Skew:
        SkewingDrag(dx, dy);
        changed_ = true;
        break;
    }
}

void DistortInterface::DistortDrag(int dx, int dy) {
    FrameQuad corners = dragOrigin_;
    auto move = [&](int k) { corners[k] = {dragOrigin_[k].x + dx, dragOrigin_[k].y + dy}; };
    if (dragged_ <= 4) {
        move(dragged_ - 1);
    } else {
        move(kEdgeCorners[dragged_ - 5][0]);
        move(kEdgeCorners[dragged_ - 5][1]);
    }
    SetCorners(corners);
}

// A corner drag keeps the sides parallel to the axes and the opposite corner fixed: corner 0
// dragged by (3, 2) takes corner 3 along by 3 in x and corner 1 by 2 in y. An edge handle moves
// both its corners across the edge. With Shift, the offset is first corrected so that the corner
// stays on its diagonal.
void DistortInterface::ScalingDrag(int dx, int dy, POINT point) {
    FrameQuad c = dragOrigin_;
    if (dragged_ <= 4) {
        const int k = dragged_ - 1;
        if (lastKey_ == kFrameKeyShift) {
            const POINT fix = FrameDiagonalCorrection(dragOrigin_[k], dragOrigin_[(k + 2) % 4], point);
            dx += fix.x;
            dy += fix.y;
        }
        // The corner moves; its vertical partner follows in x, its horizontal partner in y.
        c[k] = {c[k].x + dx, c[k].y + dy};
        c[kVerticalPartner[k]].x += dx;
        c[kHorizontalPartner[k]].y += dy;
    } else {
        const int a = kEdgeCorners[dragged_ - 5][0], b = kEdgeCorners[dragged_ - 5][1];
        const bool horizontal = dragged_ == 5 || dragged_ == 7;
        (horizontal ? c[a].y : c[a].x) += horizontal ? dy : dx;
        (horizontal ? c[b].y : c[b].x) += horizontal ? dy : dx;
    }
    SetCorners(c);
}

// A corner follows the axis with the larger offset, and a tie goes to x: (5, -5) moves it by 5 in
// x. An edge slides along its own direction, where ScalingDrag moves the same edge across it.
void DistortInterface::SkewingDrag(int dx, int dy) {
    FrameQuad c = dragOrigin_;
    if (dragged_ <= 4) {
        const int k = dragged_ - 1;
        if (std::abs(dx) >= std::abs(dy))
            c[k].x += dx;
        else
            c[k].y += dy;
    } else {
        const int a = kEdgeCorners[dragged_ - 5][0], b = kEdgeCorners[dragged_ - 5][1];
        const bool horizontal = dragged_ == 5 || dragged_ == 7;
        for (const int k : {a, b})
            (horizontal ? c[k].x : c[k].y) += horizontal ? dx : dy;
    }
    SetCorners(c);
}

void DistortInterface::OnMouseUp(POINT windowPoint) {
    TInterface::OnMouseUp(windowPoint);
    if (!changed_ || mode_ != FrameDragMode::Distort)
        return;
    // Two sides go one pixel out: corners 1 and 2 in x, corners 0 and 1 in y, so x values of 0 and
    // 9 become 0 and 10. These are picture positions, whereas Apply passes corners relative to the
    // start.
    int points[8] = {current_[0].x,     current_[0].y + 1, current_[1].x + 1, current_[1].y + 1,
                     current_[2].x + 1, current_[2].y,     current_[3].x,     current_[3].y};
    engine_.Warp(points); // with no source set it fails and nothing happens
}

FrameCursor DistortInterface::ScalingCursor() const {
    switch (hovered_) {
    case 0:
        return FrameCursor::Arrow;
    case 1:
    case 3:
        return FrameCursor::ResizeNwSe;
    case 2:
    case 4:
        return FrameCursor::ResizeNeSw;
    case 5:
    case 7:
        return FrameCursor::ResizeNS;
    case 6:
    case 8:
        return FrameCursor::ResizeWE;
    default:
        break;
    }
    if (!bodyOnly_ && owner_) {
        const POINT cursor = owner_->CursorPosition();
        const RECT box = GetBounds();
        auto near = [&cursor](LONG x, LONG y) {
            return cursor.x >= x - 3 && cursor.x < x + 4 && cursor.y >= y - 3 && cursor.y < y + 4;
        };
        if (near(box.left, box.top) || near(box.right, box.bottom))
            return FrameCursor::ResizeNeSw;
        if (near(box.right, box.top) || near(box.left, box.bottom))
            return FrameCursor::ResizeNwSe;
    }
    return FrameCursor::Move;
}

int DistortInterface::OnSetCursor() {
    if (!owner_ || pressed_) // the base answers: nothing to show, or a drag under way
        return TInterface::OnSetCursor();
    // Has to come before ScalingCursor, which goes by hovered_.
    FindHovered();
    if (mode_ == FrameDragMode::Scale)
        owner_->ShowCursor(ScalingCursor());
    else
        owner_->ShowCursor(hovered_ == 0   ? FrameCursor::Arrow
                           : hovered_ == 9 ? FrameCursor::Move
                                           : FrameCursor::Handle);
    return 1;
}

// Adds the rectangle's offset inside the mapped frame to the place where the frame stands now.
// With a start of 0 to 100 stretched to 0 to 200 in x, left = 50 maps to 100, so the origin lies
// 100 right of the frame's left side. A start box without width or height gives the frame's own
// corner.
POINT DistortInterface::QuadOrigin(int left, int top, int right, int bottom) {
    const POINT base = TInterface::GetOrigin(left, top, right, bottom);
    FrameQuad quad = GetQuad();
    const RECT quadBox = FrameBox(quad);
    if (!MapRect(left, top, right, bottom, quad))
        return base;
    const RECT mapped = FrameBox(quad);
    return {mapped.left + base.x - quadBox.left, mapped.top + base.y - quadBox.top};
}

POINT DistortInterface::GetOrigin(int left, int top, int right, int bottom) {
    return QuadOrigin(left, top, right, bottom);
}

// A scaled frame is mirrored in an axis where its corners have crossed over from the start's order
// (with rows running upwards, as in the picture, unmirrored means p0.x < p1.x and p3.y < p0.y).
bool DistortInterface::MirroredX() const {
    return (current_[0].x < current_[1].x) != (start_[0].x < start_[1].x);
}

bool DistortInterface::MirroredY() const {
    return (current_[3].y < current_[0].y) != (start_[3].y < start_[0].y);
}

// A minus sign marks an axis the frame is mirrored in. MapRect's answer can be ignored: on a start
// box without width or height it leaves quad alone, and the size is that of the whole frame.
SIZE DistortInterface::ScaledSize(int left, int top, int right, int bottom) const {
    FrameQuad quad = GetQuad();
    MapRect(left, top, right, bottom, quad);
    const RECT box = FrameBox(quad);
    const LONG w = box.right - box.left, h = box.bottom - box.top;
    return {MirroredX() ? -w : w, MirroredY() ? -h : h};
}

// Scales a size by the ratio of the present frame to the start, both counted with their last
// pixel: width 50 with a start of 0 to 99 and a frame of 0 to 199 gives 50 × 200 / 100 = 100. The
// divisors are at least 1 because FrameBox returns ordered sides.
SIZE DistortInterface::ScaleFactors(int width, int height) const {
    const RECT frame = GetBounds(), start = FrameBox(start_);
    const LONG fw = frame.right - frame.left + 1, fh = frame.bottom - frame.top + 1;
    const LONG sw = start.right - start.left + 1, sh = start.bottom - start.top + 1;
    const LONG sx = MirroredX() ? -fw : fw, sy = MirroredY() ? -fh : fh;
    return {static_cast<LONG>(static_cast<int64_t>(width) * sx / sw),
            static_cast<LONG>(static_cast<int64_t>(height) * sy / sh)};
}

FrameResult DistortInterface::GetResult(int left, int top, int right, int bottom) {
    FrameResult result;
    result.origin = GetOrigin(left, top, right, bottom);
    result.quad = GetQuad();
    // MapRect reads the quad as its target and then overwrites it, so GetQuad has to fill it
    // first.
    result.mapped = MapRect(left, top, right, bottom, result.quad);
    if (mode_ == FrameDragMode::Scale) {
        result.size = ScaledSize(left, top, right, bottom);
        result.stretched = 1;
    }
    return result;
}

OwnedWorkArea DistortInterface::Apply(KvWA2000::WA *picture, int originX, int originY, int left, int top,
                                      int right, int bottom, bool fadeGreyEdges, bool fillBackground) {
    FrameQuad quad = GetQuad();
    // A skipped or failed operation answers null, never the result of an earlier one.
    if (!MapRect(left, top, right, bottom, quad))
        return nullptr;
    int done = 0;
    if (mode_ == FrameDragMode::Scale) {
        // In this mode quad has served as a check; ScaledSize maps afresh, since Scale takes a
        // signed size and not corner points.
        const SIZE size = ScaledSize(left, top, right, bottom);
        engine_.SetSource(picture, originX, originY, left, top, right, bottom, fadeGreyEdges, true);
        done = engine_.Scale(size.cx, size.cy);
    } else {
        engine_.SetSource(picture, originX, originY, left, top, right, bottom, fadeGreyEdges, fillBackground);
        int points[8] = {quad[0].x, quad[0].y, quad[1].x, quad[1].y,
                         quad[2].x, quad[2].y, quad[3].x, quad[3].y};
        done = engine_.Warp(points);
    }
    if (!done || !engine_.Result())
        return nullptr;
    engine_.Result()->AddRef();
    return OwnedWorkArea(engine_.Result());
}

int PerspectiveInterface::OnSetCursor() {
    if (!owner_ || pressed_) // the base answers: nothing to show, or a drag under way
        return TInterface::OnSetCursor();
    FindHovered();
    FrameCursor cursor = FrameCursor::Arrow;
    if (hovered_ == 9)
        cursor = FrameCursor::Move;
    else if (hovered_ >= 1 && hovered_ <= 4)
        cursor = FrameCursor::Corner;
    else if (hovered_ >= 5) {
        const POINT a = current_[kEdgeCorners[hovered_ - 5][0]], b = current_[kEdgeCorners[hovered_ - 5][1]];
        // The slope in quarters, so whole numbers are enough: 45 degrees gives 4 and Edge1, its
        // mirror image -4 and Edge2, and a slope under one half Edge0. A vertical edge has its run
        // of 0 taken as 1, so a height of 100 gives 400 and Edge3.
        const int q = 4 * (b.y - a.y) / FrameDivisor(b.x - a.x);
        cursor = q > -2 && q < 2       ? FrameCursor::Edge0
                 : q >= 2 && q <= 13   ? FrameCursor::Edge1
                 : q >= -13 && q <= -2 ? FrameCursor::Edge2
                                       : FrameCursor::Edge3;
    }
    owner_->ShowCursor(cursor);
    return 1;
}

// A held corner slides along the edge that fits the larger offset, a tie going to x, and its
// partner slides the other way by the same amount: corner 0 dragged by dy = 4 gains 4 in y and
// corner 3 loses 4, both on their shared line. An edge handle shifts both its corners along that
// edge's line. The lines come from the drag's start, not from corners already moved.
void PerspectiveInterface::OnMouseMove(POINT windowPoint) {
    const POINT p = ToWA(windowPoint);
    if (!pressed_ || MovingDrag(p) || !dragged_)
        return;
    const int dx = p.x - press_.x, dy = p.y - press_.y;
    const FrameQuad &o = dragOrigin_;
    FrameQuad c = o;
    // Corner k goes to x (or y) on the line through drag-origin corners a and b.
    auto toX = [&](int k, int a, int b, int x) { c[k] = {x, FrameLineY(o[a], o[b], x)}; };
    auto toY = [&](int k, int a, int b, int y) { c[k] = {FrameLineX(o[a], o[b], y), y}; };
    if (dragged_ <= 4) {
        const int k = dragged_ - 1;
        if (std::abs(dx) < std::abs(dy)) {
            const int partner = kVerticalPartner[k];
            toY(k, k, partner, o[k].y + dy);
            toY(partner, k, partner, o[partner].y - dy);
        } else {
            const int partner = kHorizontalPartner[k];
            toX(k, k, partner, o[k].x + dx);
            toX(partner, k, partner, o[partner].x - dx);
        }
    } else {
        const int a = kEdgeCorners[dragged_ - 5][0], b = kEdgeCorners[dragged_ - 5][1];
        const bool horizontal = dragged_ == 5 || dragged_ == 7;
        for (const int k : {a, b}) {
            if (horizontal)
                toX(k, a, b, o[k].x + dx);
            else
                toY(k, a, b, o[k].y + dy);
        }
    }
    changed_ = true;
    SetCorners(c);
}

// Unlike DistortInterface::OnMouseUp, this runs no warp on release.
void PerspectiveInterface::OnMouseUp(POINT windowPoint) {
    TInterface::OnMouseUp(windowPoint);
}

} // namespace lacewyn
