/*
 * Turns, stretches and moves a frame, and renders the picture to match. The drags change
 * parameters, and Recompute rebuilds the corners from start_: stretched along the frame's own
 * axes, turned by committedAngle_ about its middle, turned by dragAngle_ about the rotation
 * centre, then moved. When a move or a centre drag comes between two rotations, anglePending_
 * makes the next rotation drag bank the angle and shift so far in committedAngle_ and preOffset_.
 * OnMouseDown chooses the kind of drag, OnMouseMove dispatches it, and OnMouseUp saves the values
 * the next drag starts from.
 */
#include <lacewyn/picture/rotate_frame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lacewyn {

namespace {

constexpr double kFramePi = 3.141592653589793;
enum { kR0, kR, kRPrime };

bool AnyStretch(const std::array<int, 4> &stretch) {
    return std::any_of(stretch.begin(), stretch.end(), [](int s) { return s != 0; });
}

POINT BoxCentre(const FrameQuad &points) {
    const RECT box = FrameBox(points);
    return {box.left + (box.right - box.left) / 2, box.top + (box.bottom - box.top) / 2};
}

// The exact sine and cosine of whole quarter turns, as the transform engine takes them.
void TurnFactors(double degrees, double &cosine, double &sine) {
    // Whole turns go first and the remainder keeps its sign: -450 becomes -90, so quarter is -1
    // and k is 3, with cosine 0 and sine -1 exactly.
    degrees -= 360.0 * std::trunc(degrees / 360.0);
    if (degrees == std::trunc(degrees) && std::fmod(degrees, 90.0) == 0) {
        const int quarter = static_cast<int>(degrees) / 90;
        constexpr int kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
        const int k = (quarter + 4) % 4;
        cosine = kCos[k];
        sine = kSin[k];
        return;
    }
    const double radians = degrees * kFramePi / 180;
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

} // namespace

POINT FrameTurn(POINT p, POINT c, double angle) {
    const double dx = p.x - c.x, dy = p.y - c.y, cosine = std::cos(angle), sine = std::sin(angle);
    return {c.x + static_cast<LONG>(std::lround(dx * cosine - dy * sine)),
            c.y + static_cast<LONG>(std::lround(dy * cosine + dx * sine))};
}

// Works in 16-bit fixed point, cutting the factors towards zero and the result downwards, so it
// can differ from FrameTurn by a pixel: at 45 degrees the factor is 46340, and an offset of (1, 0)
// goes to (0, 0) where FrameTurn gives (1, 1).
POINT FrameTurn16(POINT p, POINT c, int degrees) {
    const double radians = degrees * kFramePi / 180;
    const int64_t cosine = static_cast<int64_t>(std::cos(radians) * 65536);
    const int64_t sine = static_cast<int64_t>(std::sin(radians) * 65536);
    const int64_t dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + static_cast<LONG>((dx * cosine - dy * sine) >> 16),
            c.y + static_cast<LONG>((dy * cosine + dx * sine) >> 16)};
}

// Quarter turns use exact factors, so no rounding creeps in: a 10 by 4 rectangle turned by 90
// degrees gives a box of exactly 4 by 10.
RECT FrameTurnedBox(const RECT &rect, POINT c, double degrees) {
    double cosine = 1, sine = 0;
    TurnFactors(degrees, cosine, sine);
    FrameQuad corners = {POINT{rect.left, rect.top}, POINT{rect.right, rect.top},
                         POINT{rect.right, rect.bottom}, POINT{rect.left, rect.bottom}};
    for (POINT &p : corners) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        p = {c.x + static_cast<LONG>(std::lround(dx * cosine - dy * sine)),
             c.y + static_cast<LONG>(std::lround(dy * cosine + dx * sine))};
    }
    return FrameBox(corners);
}

// Sorts a direction into four classes; opposite directions count as one, hence the remainder by
// 180. The angle is negated first: -π/2 gives 90 and class 2, while π/4 gives about -45, then 315,
// 135 and class 3. From 159 on the direction is close to level again and joins class 0.
int FrameDirectionIndex(double angle) {
    int n = static_cast<int>(angle * -360 / 6.283185307179586);
    if (n < 0)
        n += 360;
    n = (n % 360) % 180; // remainders keep the sign
    if (n < 0 || n >= 159)
        return 0;
    return n <= 22 ? 0 : n <= 68 ? 1 : n <= 112 ? 2 : 3;
}

// The centres and refs_ start at the middle of the start box. From then on refs_[kR0] stays there,
// refs_[kR] tracks where that point has got to, and refs_[kRPrime] is where it was before the
// current rotation step.
int RotateInterface::Begin(FrameOwner *owner, int left, int top, int right, int bottom, bool bodyOnly) {
    const int answer = TInterface::Begin(owner, left, top, right, bottom, bodyOnly);
    const FrameQuad &p = start_;
    centre_ = {p[0].x + (p[1].x - p[0].x) / 2, p[3].y + (p[0].y - p[3].y) / 2};
    dragAngle_ = committedAngle_ = stepStartAngle_ = 0;
    preOffset_ = {0, 0};
    stretch_ = savedStretch_ = {};
    savedCentre_ = stepCentre_ = committedCentre_ = savedStepCentre_ = savedCommittedCentre_ = pressCentre_ =
        releaseCentre_ = savedReleaseCentre_ = centre_;
    refs_ = savedRefs_ = {centre_, centre_, centre_};
    dragMode_ = stretchHandle_ = 0;
    anglePending_ = false;
    firstStep_ = true;
    return answer;
}

// The order is fixed, as turns about different centres do not commute; Unrotate undoes the steps
// in reverse. Each turn rounds to whole pixels, so the way back can be a pixel out.
FrameQuad RotateInterface::Geometry(const FrameQuad &unrotated) const {
    FrameQuad out = unrotated;
    for (POINT &p : out) {
        p = FrameTurn(FrameTurn(p, committedCentre_, committedAngle_), stepCentre_, dragAngle_);
        p = {p.x + moveOffset_.x, p.y + moveOffset_.y};
    }
    return out;
}

void RotateInterface::Recompute() {
    Reshape([&] {
        // Before the first rotation MoveBy adds a move to preOffset_ as well as to moveOffset_,
        // and Geometry adds moveOffset_ at the end. Taking it off here keeps it from counting
        // twice: a move by 10 gives 10 - 10 = 0 here and 10 there.
        const POINT offset =
            firstStep_ ? POINT{preOffset_.x - moveOffset_.x, preOffset_.y - moveOffset_.y} : preOffset_;
        FrameQuad c = start_;
        for (POINT &p : c)
            p = {p.x + offset.x, p.y + offset.y};
        // Taken before the stretch is added, so stretching does not shift the point that the
        // committed angle turns about.
        committedCentre_ = BoxCentre(c);
        c[0].x += stretch_[kLeft];
        c[3].x += stretch_[kLeft];
        c[1].x += stretch_[kRight];
        c[2].x += stretch_[kRight];
        c[0].y += stretch_[kTop];
        c[1].y += stretch_[kTop];
        c[2].y += stretch_[kBottom];
        c[3].y += stretch_[kBottom];
        current_ = Geometry(c);
    });
}

void RotateInterface::CentreOnBox() {
    const RECT box = GetBounds();
    centre_ = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// dx and dy count from the press, so moveOffset_ is set from its saved value. The reference points
// already hold the previous event's move and get just the change: after a dx of 5, a dx of 8
// shifts them by 3.
void RotateInterface::MoveBy(int dx, int dy) {
    const POINT before = moveOffset_;
    moveOffset_ = {savedMoveOffset_.x + dx, savedMoveOffset_.y + dy};
    const POINT change{moveOffset_.x - before.x, moveOffset_.y - before.y};
    auto shift = [&change](POINT &p) { p = {p.x + change.x, p.y + change.y}; };
    shift(refs_[kR]);
    if (firstStep_) {
        shift(refs_[kRPrime]);
        shift(preOffset_);
    }
    anglePending_ = true;
    Recompute();
    moved_ = true;
    // Has to follow Recompute, as it reads the box of the new corners.
    CentreOnBox();
}

// A turn about any centre equals the same turn about the frame's own middle plus a shift, and
// refs_ tracks that shift. After a move or a centre drag, the angle so far goes into
// committedAngle_, the shift refs_[kR] - refs_[kR0] into preOffset_, and the new angle starts from
// zero. Otherwise the old angle would be applied about the new centre and the frame would jump.
void RotateInterface::RotationDrag(POINT point) {
    stepCentre_ = centre_;
    if (firstStep_) {
        anglePending_ = false;
    } else if (anglePending_) {
        committedAngle_ += dragAngle_;
        dragAngle_ = stepStartAngle_ = 0;
        preOffset_ = {refs_[kR].x - refs_[kR0].x, refs_[kR].y - refs_[kR0].y};
        refs_[kRPrime] = refs_[kR];
    }
    moveOffset_ = savedMoveOffset_ = {0, 0};
    auto angleOf = [this](POINT p) {
        double a = std::atan2(p.y - centre_.y, p.x - centre_.x);
        // Taking a full turn off above the centre makes the angle run on smoothly across the left
        // side: (-1, 1) gives 3π/4 - 2π = -5π/4 and (-1, -1) gives -3π/4. Where the value does
        // jump, it jumps by a full turn, which puts the corners in the same place.
        if (p.y > centre_.y)
            a -= 2 * kFramePi;
        return a;
    };
    dragAngle_ = angleOf(point) - angleOf(press_) + stepStartAngle_;
    // Turned afresh from refs_[kRPrime] by the whole angle, so rounding does not build up from
    // event to event.
    refs_[kR] = FrameTurn(refs_[kRPrime], centre_, dragAngle_);
    changed_ = true;
    Recompute();
    // Later events of this drag must not bank again: dragAngle_ holds the whole sweep since the
    // press and would be added once per event.
    anglePending_ = false;
    firstStep_ = false;
}

// The arrow keys turn the frame here, where the base's move it. Other keys are just recorded in
// lastKey_, which StretchDrag reads for its Shift test.
void RotateInterface::OnKeyDown(int virtualKey, Qt::KeyboardModifiers modifiers) {
    lastKey_ = virtualKey;
    double degrees = 0;
    switch (virtualKey) {
    case kFrameKeyLeft:
    case kFrameKeyDown:
        degrees = 1;
        break;
    case kFrameKeyUp:
    case kFrameKeyRight:
        degrees = -1;
        break;
    default:
        return;
    }
    if (modifiers & Qt::ControlModifier)
        degrees *= 10;
    dragAngle_ += degrees * kFramePi / 180;
    stepStartAngle_ = dragAngle_;
    refs_[kR] = FrameTurn(refs_[kRPrime], centre_, dragAngle_);
    changed_ = true;
    Recompute();
    anglePending_ = false;
    firstStep_ = false;
}

POINT RotateInterface::Unrotate(POINT p) const {
    p = {p.x - moveOffset_.x, p.y - moveOffset_.y};
    p = FrameTurn(p, stepCentre_, -dragAngle_);
    p = FrameTurn(p, committedCentre_, -committedAngle_);
    // In the first step preOffset_ equals the move already taken off above.
    if (!firstStep_)
        p = {p.x - preOffset_.x, p.y - preOffset_.y};
    return p;
}

RECT RotateInterface::StretchedStartBox() const {
    const FrameQuad &p = start_;
    return {std::min(p[0].x, p[3].x) + stretch_[kLeft], std::min(p[0].y, p[1].y) + stretch_[kTop],
            std::max(p[1].x, p[2].x) + stretch_[kRight], std::max(p[2].y, p[3].y) + stretch_[kBottom]};
}

int RotateInterface::HitRotated(POINT p) const {
    const POINT q = Unrotate(p);
    const RECT box = StretchedStartBox();
    return q.x >= box.left && q.x < box.right && q.y >= box.top && q.y < box.bottom;
}

void RotateInterface::StretchDrag(POINT point) {
    stretch_ = savedStretch_;
    const double dx = point.x - press_.x, dy = point.y - press_.y;
    // Taking the frame's angle off the drag's direction expresses the drag in the frame's own
    // axes: on a frame turned by 90 degrees, a drag of (0, 10) has phi = 0, so u = 10 and v = 0.
    const double d = std::hypot(dx, dy), phi = std::atan2(dy, dx) - committedAngle_ - dragAngle_;
    int u = static_cast<int>(d * std::cos(phi)), v = static_cast<int>(d * std::sin(phi));
    const int handle = stretchHandle_;
    if (handle % 2 == 0 && lastKey_ == kFrameKeyShift) {
        // Keep the held corner on its diagonal: project the unrotated mouse point onto it.
        const int k = handle / 2, opposite = (k + 2) % 4;
        const POINT a = Unrotate(dragOrigin_[k]), b = Unrotate(dragOrigin_[opposite]), m = Unrotate(point);
        const POINT fix = FrameDiagonalCorrection(a, b, m);
        u += fix.x;
        v += fix.y;
    }
    switch (handle) {
    case 1: // m0, the top edge
        stretch_[kTop] += v;
        break;
    case 3:
        stretch_[kRight] += u;
        break;
    case 5:
        stretch_[kBottom] += v;
        break;
    case 7:
        stretch_[kLeft] += u;
        break;
    case 0:
        stretch_[kLeft] += u, stretch_[kTop] += v;
        break;
    case 2:
        stretch_[kRight] += u, stretch_[kTop] += v;
        break;
    case 4:
        stretch_[kRight] += u, stretch_[kBottom] += v;
        break;
    case 6:
        stretch_[kLeft] += u, stretch_[kBottom] += v;
        break;
    default:
        break;
    }
    changed_ = true;
    Recompute();
    CentreOnBox();
}

void RotateInterface::CentreDrag(POINT point) {
    // Read before centre_ changes, so that the areas of both the old and the new mark are redrawn.
    const QRect old = OverlayRegion();
    centre_ = {releaseCentre_.x + point.x - press_.x, releaseCentre_.y + point.y - press_.y};
    if (owner_)
        owner_->UpdateRegion(old.united(OverlayRegion()));
    // The angle so far belongs to the old centre, so the next rotation drag has to bank it.
    anglePending_ = true;
}

// The centre mark is tried first, then the stretch handles, then the body, so the small targets
// stay reachable on top of the frame; a press elsewhere starts a rotation. The base runs first
// because it sets press_.
void RotateInterface::OnMouseDown(POINT windowPoint) {
    TInterface::OnMouseDown(windowPoint);
    stretchHandle_ = 0;
    dragMode_ = 0;
    const POINT p = press_;
    pressCentre_ = stepCentre_;
    if (p.x >= centre_.x - 3 && p.x < centre_.x + 4 && p.y >= centre_.y - 3 && p.y < centre_.y + 4) {
        dragMode_ = kCentre;
        return;
    }
    if (stretchHandlesOn_)
        for (int number = 1; number <= 8; ++number)
            if (HitSquare(Handle(number), p)) {
                // Numbers 1 to 4 become the even handles 0, 2, 4, 6 and numbers 5 to 8 the odd
                // ones 1, 3, 5, 7, in order round the frame: 3 gives 4 and 6 gives 3. StretchDrag
                // tells corners from edges by this and halves an even handle to get the corner's
                // index.
                stretchHandle_ = number <= 4 ? 2 * (number - 1) : 2 * (number - 5) + 1;
                dragMode_ = kStretch;
                return;
            }
    if (HitRotated(p)) {
        dragMode_ = kMove;
        const POINT boxCentre = BoxCentre(current_);
        if (std::abs(boxCentre.x - centre_.x) <= 3 && std::abs(boxCentre.y - centre_.y) <= 3)
            dragMode_ |= kCentre;
        if (owner_)
            owner_->ShowCursor(FrameCursor::Grab);
        return;
    }
    dragMode_ = kRotate;
}

void RotateInterface::OnMouseMove(POINT windowPoint) {
    if (!pressed_)
        return;
    const POINT p = ToWA(windowPoint);
    // A move can carry the kCentre bit too, so kMove is tested first and a centre drag is
    // recognised by equality.
    if (dragMode_ & kMove)
        MoveBy(p.x - press_.x, p.y - press_.y);
    else if (dragMode_ & kRotate)
        RotationDrag(p);
    else if (dragMode_ & kStretch)
        StretchDrag(p);
    else if (dragMode_ == kCentre)
        CentreDrag(p);
}

// Two kinds of value are kept. stepStartAngle_, savedStretch_, savedMoveOffset_ and releaseCentre_
// are what the next drag counts from, so that a second rotation goes on from the first; the saved
// centres and refs_ are what Revert goes back to.
void RotateInterface::OnMouseUp(POINT windowPoint) {
    TInterface::OnMouseUp(windowPoint);
    savedCentre_ = centre_;
    savedRefs_ = refs_;
    savedStepCentre_ = stepCentre_;
    savedCommittedCentre_ = committedCentre_;
    stepStartAngle_ = dragAngle_;
    dragMode_ = 0;
    releaseCentre_ = savedReleaseCentre_ = centre_;
    savedMoveOffset_ = moveOffset_;
    savedStretch_ = stretch_;
    dragOrigin_ = current_;
}

void RotateInterface::Revert() {
    TInterface::Revert();
    centre_ = savedCentre_;
    refs_ = savedRefs_;
    releaseCentre_ = savedReleaseCentre_;
    stepCentre_ = savedStepCentre_;
    committedCentre_ = savedCommittedCentre_;
}

int RotateInterface::OnSetCursor() {
    if (!owner_ || pressed_) // the base answers: nothing to show, or a drag under way
        return TInterface::OnSetCursor();
    FindHovered();
    const POINT cursor = ToWA(owner_->CursorPosition());
    if (stretchHandlesOn_ && hovered_ >= 1 && hovered_ <= 8) {
        const FrameQuad &p = start_;
        const bool mirroredX = stretch_[kLeft] + p[0].x > stretch_[kRight] + p[1].x;
        const bool mirroredY = stretch_[kTop] + p[0].y >= stretch_[kBottom] + p[3].y;
        // Mirroring in one axis swaps the two diagonals, while mirroring in both swaps them back,
        // so only the comparison counts. With no rotation and equal flags, handle 1 gets -π/4 -
        // π/2 = -3π/4, which is class 3; with unequal flags it gets -π/4, class 1.
        const double k = mirroredX == mirroredY ? kFramePi / 2 : 0;
        const double total = TotalAngle();
        double angle = total;
        if (hovered_ == 5 || hovered_ == 7)
            angle = total - kFramePi / 2;
        else if (hovered_ == 1 || hovered_ == 3)
            angle = total - kFramePi / 4 - k;
        else if (hovered_ == 2 || hovered_ == 4)
            angle = total + kFramePi / 4 - k;
        constexpr FrameCursor kDirections[] = {FrameCursor::Edge0, FrameCursor::Edge1, FrameCursor::Edge2,
                                               FrameCursor::Edge3};
        owner_->ShowCursor(kDirections[FrameDirectionIndex(angle)]);
        return 1;
    }
    owner_->ShowCursor(HitRotated(cursor) ? FrameCursor::Move : FrameCursor::Rotate);
    return 1;
}

// Corners relative to corner 0 of the start, with the stretch added and the last pixel counted in.
// A start of 0 to 9 has w = 9 and a right side at 10; with y running from 9 down to 0, h is -9 and
// h - 1 = -10 likewise spans ten rows.
FrameQuad RotateInterface::GetQuad() const {
    const LONG w = start_[1].x - start_[0].x, h = start_[2].y - start_[0].y;
    const LONG left = stretch_[kLeft], right = stretch_[kRight], bottom = stretch_[kBottom],
               top = stretch_[kTop];
    return {POINT{left, top}, POINT{w + 1 + right, top}, POINT{w + 1 + right, h - 1 + bottom},
            POINT{left, h - 1 + bottom}};
}

SIZE RotateInterface::StretchedSize(int left, int top, int right, int bottom) const {
    RECT box = FrameBox(start_);
    ++box.right;
    ++box.bottom;
    // The start box (largest plus 1) onto the quadrilateral, through the bilinear map.
    const FrameQuad quad = FrameMapBox(box, GetQuad(), left, top, right, bottom);
    const RECT mapped = FrameBox(quad);
    const LONG sw = mapped.right - mapped.left, sh = mapped.bottom - mapped.top;
    const FrameQuad &p = start_;
    return {stretch_[kLeft] + p[0].x < stretch_[kRight] + p[1].x ? sw : -sw,
            stretch_[kBottom] + p[3].y < stretch_[kTop] + p[0].y ? -sh : sh};
}

POINT RotateInterface::GetOrigin(int left, int top, int right, int bottom) {
    // Both boxes are carried through the frame's geometry; the mapped rectangle's box lands where
    // its offset from the whole quadrilateral's box says, from the current corners' box.
    const FrameQuad quad = GetQuad();
    const RECT quadBox = FrameBox(quad);
    const POINT shift{start_[0].x + preOffset_.x, start_[0].y + preOffset_.y};
    auto carried = [&](const RECT &box) {
        FrameQuad corners = {POINT{box.left + shift.x, box.top + shift.y},
                             POINT{box.right - 1 + shift.x, box.top + shift.y},
                             POINT{box.right - 1 + shift.x, box.bottom - 1 + shift.y},
                             POINT{box.left + shift.x, box.bottom - 1 + shift.y}};
        return FrameBox(Geometry(corners));
    };
    const RECT whole = carried({quadBox.left, quadBox.top, quadBox.right + 1, quadBox.bottom + 1});
    const RECT part = carried({left - start_[0].x + quad[0].x, top - start_[0].y + quad[0].y,
                               right - start_[0].x + quad[0].x, bottom - start_[0].y + quad[0].y});
    const RECT current = GetBounds();
    // Just the distance between the two boxes is used, so a shift common to both, such as the move
    // Geometry adds, drops out.
    return {current.left + part.left - whole.left, current.top + part.top - whole.top};
}

FrameResult RotateInterface::GetResult(int left, int top, int right, int bottom) {
    FrameResult result;
    result.origin = GetOrigin(left, top, right, bottom);
    if (AnyStretch(stretch_)) {
        result.stretched = 1;
        result.size = StretchedSize(left, top, right, bottom);
    }
    result.rotated = 1;
    result.angle = TotalAngle() * 180 / kFramePi;
    return result;
}

OwnedWorkArea RotateInterface::Apply(KvWA2000::WA *picture, int originX, int originY, int left, int top,
                                     int right, int bottom, bool fadeGreyEdges, bool fillBackground) {
    engine_.SetSource(picture, originX, originY, left, top, right, bottom, fadeGreyEdges, true);
    // Stretching comes before turning because stretch_ is measured along the frame's own axes; the
    // other way round, a tilted picture would be sheared. The scaled result becomes the source of
    // the turn, with absolute sizes, as StretchedSize may return negative ones.
    if (AnyStretch(stretch_)) {
        const SIZE size = StretchedSize(left, top, right, bottom);
        if (!engine_.Scale(size.cx, size.cy))
            return nullptr;
        engine_.SetSource(engine_.Result(), 0, 0, 0, 0, std::abs(size.cx), std::abs(size.cy), fadeGreyEdges,
                          fillBackground);
    }
    if (!engine_.Rotate(TotalAngle(), true) || !engine_.Result())
        return nullptr;
    engine_.Result()->AddRef();
    return OwnedWorkArea(engine_.Result());
}

void RotateInterface::DrawCentre(QPainter &painter, int x, int y) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(x - 3, y - 3, 7, 7));
    painter.drawPoint(x, y);
    // Ticks from 3 or 4 pixels out to 7, the far end excluded as a line to it draws.
    painter.drawLine(x - 6, y, x - 3, y);
    painter.drawLine(x + 4, y, x + 6, y);
    painter.drawLine(x, y - 6, x, y - 3);
    painter.drawLine(x, y + 4, x, y + 6);
    painter.restore();
}

void RotateInterface::Draw(QPainter &painter) const {
    const POINT c = ToClient(centre_);
    DrawCentre(painter, c.x, c.y);
    DrawOutline(painter, current_, mids_, stretchHandlesOn_ && !bodyOnly_);
}

QRect RotateInterface::OverlayRegion() const {
    const POINT c = ToClient(centre_);
    // The ticks reach 6 pixels from the centre, so 7 to either side covers the mark with one to
    // spare. CentreDrag relies on this area to clear the old mark.
    return TInterface::OverlayRegion().united(QRect(c.x - 7, c.y - 7, 15, 15));
}

} // namespace lacewyn
