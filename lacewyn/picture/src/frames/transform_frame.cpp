/*
 * Holds what the frame tools have in common: four corners and their edge middles, hit tests, mouse
 * and key steps, undo and drawing. Corners are kept in picture coordinates; ToWA and ToClient
 * convert to and from the window, and change nothing without an owner. A press copies the corners
 * to dragOrigin_, moves count from that copy, and a release or key step saves the outcome for
 * Revert. Begin has to run first, as it sets the owner, start_ and the saved state. GetQuad and
 * MapRect describe the change from start_ to current_ for the classes that render.
 */
#include <lacewyn/picture/transform_frame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lacewyn {

namespace {

constexpr LONG kNoPoint = static_cast<LONG>(0x80000000);
// Handle squares run from x - 3 to x + 4 in window pixels.
constexpr int kHandleBefore = 3, kHandleAfter = 4;
constexpr int kSnapDistance = 5;

} // namespace

// An odd leftover is rounded by direction, so the order of the points matters: from 0 to 10 gives
// 5, from 10 to 0 gives 6.
POINT FrameMid(POINT a, POINT b) {
    return {a.x + (b.x - a.x + 1) / 2, a.y + (b.y - a.y + 1) / 2};
}

RECT FrameBox(const FrameQuad &points) {
    RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT &p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// A bilinear map that takes the box's corners to the target's. The x * y term vanishes for a
// parallelogram; at the far corner the sum is x1 + x3 + (x2 - x1 - x3) = x2. The box must have
// width and height, which MapRect checks and StretchedSize secures by adding one.
FrameQuad FrameMapBox(const RECT &box, const FrameQuad &target, int left, int top, int right, int bottom) {
    const double w = box.right - box.left, h = box.bottom - box.top;
    const POINT q0 = target[0];
    const double x1 = target[1].x - q0.x, y1 = target[1].y - q0.y, x2 = target[2].x - q0.x,
                 y2 = target[2].y - q0.y, x3 = target[3].x - q0.x, y3 = target[3].y - q0.y;
    auto map = [&](int px, int py) {
        const double x = px - box.left, y = py - box.top;
        const double mx = x * (x1 / w) + y * (x3 / h) + x * y * ((x2 - x1 - x3) / (w * h));
        const double my = x * (y1 / w) + y * (y3 / h) + x * y * ((y2 - y1 - y3) / (w * h));
        return POINT{static_cast<LONG>(mx + 0.5) + q0.x, static_cast<LONG>(my + 0.5) + q0.y};
    };
    return {map(left, top), map(right, top), map(right, bottom), map(left, bottom)};
}

// Projects p onto the line through a and b and returns the step that takes it there: for (0, 0),
// (10, 10) and p = (7, 3), t is 100 / 200 = 0.5, the foot is (5, 5) and the answer (-2, 2). Two
// equal points give no line, hence no correction.
POINT FrameDiagonalCorrection(POINT a, POINT b, POINT p) {
    const double vx = b.x - a.x, vy = b.y - a.y, length2 = vx * vx + vy * vy;
    if (length2 == 0)
        return {0, 0};
    const double t = ((p.x - a.x) * vx + (p.y - a.y) * vy) / length2;
    const double px = a.x + t * vx, py = a.y + t * vy;
    return {static_cast<LONG>(px - p.x), static_cast<LONG>(py - p.y)};
}

int TInterface::Begin(FrameOwner *owner, int left, int top, int right, int bottom, bool bodyOnly) {
    if (!owner)
        return 0;
    owner_ = owner;
    bodyOnly_ = bodyOnly;
    start_ = {POINT{left, top}, POINT{right, top}, POINT{right, bottom}, POINT{left, bottom}};
    current_ = start_;
    mids_ = {FrameMid(current_[0], current_[1]), FrameMid(current_[2], current_[1]),
             FrameMid(current_[3], current_[2]), FrameMid(current_[3], current_[0])};
    savedStart_ = start_;
    savedCurrent_ = current_;
    savedMids_ = mids_;
    moveOffset_ = savedMoveOffset_ = {0, 0};
    hovered_ = dragged_ = 0;
    changed_ = moved_ = false;
    press_ = last_ = {kNoPoint, kNoPoint};
    return 1;
}

POINT TInterface::GetOrigin(int, int, int, int) {
    const RECT box = GetBounds();
    return {box.left, box.top};
}

OwnedWorkArea TInterface::Apply(KvWA2000::WA *, int, int, int, int, int, int, bool, bool) {
    return nullptr;
}

FrameResult TInterface::GetResult(int, int, int, int) {
    return {};
}

POINT TInterface::ToWA(POINT windowPoint) const {
    if (owner_)
        owner_->ClientTransform().XForm(windowPoint, kFramePointMode);
    return windowPoint;
}

POINT TInterface::ToClient(POINT waPoint) const {
    if (owner_)
        owner_->ClientTransform().RevXForm(waPoint, kFramePointMode);
    return waPoint;
}

// The square is built in window pixels and then carried to picture coordinates, where p is, so a
// handle keeps its 7-pixel size on screen at any zoom.
bool TInterface::HitSquare(POINT handle, POINT p) const {
    const POINT c = ToClient(handle);
    RECT square{c.x - kHandleBefore, c.y - kHandleBefore, c.x + kHandleAfter, c.y + kHandleAfter};
    if (owner_)
        owner_->ClientTransform().XForm(square, kFrameRectMode);
    return p.x >= square.left && p.x < square.right && p.y >= square.top && p.y < square.bottom;
}

// The lowest number wins where squares overlap, so on a small frame the corners go before the
// edges.
int TInterface::HitHandle(POINT p) const {
    for (int number = 1; number <= 8; ++number)
        if (HitSquare(Handle(number), p))
            return number;
    return 0;
}

// Tests the box round the corners, so on a slanted frame some points outside the outline count as
// hits.
int TInterface::HitFrame(POINT p) const {
    const RECT box = GetBounds();
    return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// Sets 0 for nothing, 1 to 8 for a handle and 9 for the body. It asks the owner for the cursor, so
// callers test owner_ first.
int TInterface::FindHovered() {
    const POINT p = ToWA(owner_->CursorPosition());
    hovered_ = bodyOnly_ ? 0 : HitHandle(p);
    if (!hovered_ && HitFrame(p))
        hovered_ = 9;
    return hovered_;
}

int TInterface::OnSetCursor() {
    if (!owner_)
        return 0;
    if (pressed_)
        return 1;
    return FindHovered() ? 1 : 0;
}

void TInterface::OnMouseDown(POINT windowPoint) {
    moving_ = changed_ = moved_ = false;
    pressed_ = true;
    press_ = ToWA(windowPoint);
    dragged_ = 0;
    dragOrigin_ = current_;
    savedMoveOffset_ = moveOffset_;
    if (!bodyOnly_)
        dragged_ = HitHandle(press_);
}

void TInterface::OnMouseMove(POINT) {}

bool TInterface::MovingDrag(POINT p) {
    if (!moving_)
        return false;
    MoveBy(p.x - press_.x, p.y - press_.y);
    moved_ = true;
    return true;
}

// Called after a change, so Revert undoes a drag still under way and returns to the last release
// or key step.
void TInterface::SaveUndoState(POINT lastPoint) {
    savedStart_ = start_;
    savedCurrent_ = current_;
    savedMids_ = mids_;
    last_ = lastPoint;
}

void TInterface::OnMouseUp(POINT windowPoint) {
    press_ = ToWA(windowPoint);
    SaveUndoState(press_);
    pressed_ = false;
}

void TInterface::OnKeyDown(int virtualKey, Qt::KeyboardModifiers modifiers) {
    lastKey_ = virtualKey;
    POINT step{0, 0};
    switch (virtualKey) {
    case kFrameKeyLeft:
        step = {-1, 0};
        break;
    case kFrameKeyUp:
        step = {0, 1};
        break;
    case kFrameKeyRight:
        step = {1, 0};
        break;
    case kFrameKeyDown:
        step = {0, -1};
        break;
    default:
        return;
    }
    if (modifiers & Qt::ControlModifier)
        step = {step.x * 10, step.y * 10};
    // MoveBy counts from these copies; left over from an earlier drag, they would throw the frame
    // back to where that drag began.
    dragOrigin_ = current_;
    savedMoveOffset_ = moveOffset_;
    if (modifiers & Qt::ShiftModifier)
        ResizeBy(step.x, step.y);
    else
        MoveBy(step.x, step.y);
    SaveUndoState(press_);
}

void TInterface::OnKeyDownRefreshingCursor(int virtualKey, Qt::KeyboardModifiers modifiers) {
    const int previous = lastKey_;
    OnKeyDown(virtualKey, modifiers);
    // Repeats the move at the present cursor, so that a key such as Shift takes effect during a
    // drag without waiting for the mouse. The same key repeating is skipped.
    if (pressed_ && owner_ && virtualKey != previous)
        OnMouseMove(owner_->CursorPosition());
}

void TInterface::MoveBy(int dx, int dy) {
    Reshape([&] {
        moveOffset_ = {savedMoveOffset_.x + dx, savedMoveOffset_.y + dy};
        for (size_t k = 0; k < 4; ++k)
            current_[k] = {dragOrigin_[k].x + dx, dragOrigin_[k].y + dy};
    });
}

// Works on the present corners, unlike MoveBy. Corner 3 stays fixed and corner 1 moves in both
// axes.
void TInterface::ResizeBy(int dx, int dy) {
    Reshape([&] {
        current_[0].y += dy;
        current_[1].y += dy;
        current_[1].x += dx;
        current_[2].x += dx;
    });
}

void TInterface::SetCorners(const FrameQuad &corners) {
    Reshape([&] { current_ = corners; });
}

void TInterface::Revert() {
    Reshape([&] {
        start_ = savedStart_;
        current_ = savedCurrent_;
    });
    mids_ = savedMids_;
    press_ = last_;
}

// Taking the move off makes a frame that was merely moved yield its start shape: start 10, move 5
// and a corner at 15 give 15 - 5 - 10 = 0.
FrameQuad TInterface::GetQuad() const {
    FrameQuad quad;
    for (size_t k = 0; k < 4; ++k)
        quad[k] = {current_[k].x - moveOffset_.x - start_[0].x, current_[k].y - moveOffset_.y - start_[0].y};
    return quad;
}

// An answer of 0 means the start box lacks width or height, and quad is untouched. For the whole
// start box the quad is already the answer and is spared the rounding of the map.
int TInterface::MapRect(int left, int top, int right, int bottom, FrameQuad &quad) const {
    const RECT box = FrameBox(start_);
    const double w = box.right - box.left, h = box.bottom - box.top;
    if (w == 0 || h == 0)
        return 0;
    if (left == box.left && top == box.top && right == box.right && bottom == box.bottom)
        return 1;
    quad = FrameMapBox(box, quad, left, top, right, bottom);
    return 1;
}

// Returns the offset that takes p onto a snap point, or zero. The centre is tried first, then each
// corner and middle in turn, and the first within 5 pixels in both axes wins, even if a later one
// is nearer: p = (103, 98) by a centre of (100, 100) gives (-3, 2).
POINT TInterface::Snap(POINT p) const {
    const RECT box = GetBounds();
    const POINT centre{(box.left + box.right + 1) / 2, (box.top + box.bottom + 1) / 2};
    auto near = [&p](POINT q) {
        return std::abs(q.x - p.x) <= kSnapDistance && std::abs(q.y - p.y) <= kSnapDistance;
    };
    if (near(centre))
        return {centre.x - p.x, centre.y - p.y};
    for (size_t k = 0; k < 4; ++k)
        for (const POINT q : {current_[k], mids_[k]})
            if (near(q))
                return {q.x - p.x, q.y - p.y};
    return {0, 0};
}

QRect TInterface::OutlineRegion(const FrameQuad &corners) const {
    QRect region;
    for (const POINT &p : corners) {
        const POINT c = ToClient(p);
        // The united rectangle also covers the edges and middle handles, which lie between the
        // corners.
        region = region.united(QRect(c.x - kHandleBefore, c.y - kHandleBefore,
                                     kHandleBefore + kHandleAfter + 1, kHandleBefore + kHandleAfter + 1));
    }
    return region;
}

void TInterface::DrawOutline(QPainter &painter, const FrameQuad &corners, const FrameQuad &mids,
                             bool handles) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Inverts the pixels beneath, so the outline shows on light and dark alike and the pen's
    // colour does not matter.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.setBrush(Qt::NoBrush);
    QPolygon outline;
    for (const POINT &p : corners) {
        const POINT c = ToClient(p);
        outline << QPoint(c.x, c.y);
    }
    painter.drawPolygon(outline);
    if (handles)
        for (const FrameQuad *set : {&corners, &mids})
            for (const POINT &p : *set) {
                const POINT c = ToClient(p);
                // A one-pixel pen covers one more than the rectangle's width, so 7 less 1 draws
                // the 7-pixel square that HitSquare tests.
                painter.drawRect(QRect(c.x - kHandleBefore, c.y - kHandleBefore, kHandleBefore + kHandleAfter,
                                       kHandleBefore + kHandleAfter)
                                     .adjusted(0, 0, -1, -1));
            }
    painter.restore();
}

void TInterface::Draw(QPainter &painter) const {
    DrawOutline(painter, current_, mids_, !bodyOnly_);
}

} // namespace lacewyn
