#pragma once
// Interactive transform frames: a quadrilateral over a rectangle of the picture that the user
// shapes with mouse and arrow keys, drawn as an inverting overlay by its owner, and finally handed
// to the transform engine. TInterface is the common base; all positions are work-area ints.
#include <lacewyn/picture/frame_owner.h>
#include <lacewyn/picture/transform.h>

#include <QPainter>

#include <array>

namespace lacewyn {

using FrameQuad = std::array<POINT, 4>;

// What GetResult tells about the placement of the transformed rectangle.
struct FrameResult {
    POINT origin{0, 0};
    int stretched = 0;
    SIZE size{0, 0};
    int mapped = 0;
    FrameQuad quad{};
    int rotated = 0;
    double angle = 0;
};

// mid = a + (b - a + 1) / 2, truncating, per coordinate.
POINT FrameMid(POINT a, POINT b);
// The box of points: smallest to largest (largest included).
RECT FrameBox(const FrameQuad &points);
// The corners left-top, right-top, right-bottom, left-bottom of a rectangle of box, carried onto
// the quadrilateral target by the bilinear map of box's corners onto target's; box is not empty.
FrameQuad FrameMapBox(const RECT &box, const FrameQuad &target, int left, int top, int right, int bottom);
// What moves p onto the diagonal from corner a to the opposite corner b: the perpendicular
// correction, truncated; none when a and b coincide.
POINT FrameDiagonalCorrection(POINT a, POINT b, POINT p);

class TInterface {
public:
    TInterface() = default;
    TInterface(const TInterface &) = delete;
    TInterface &operator=(const TInterface &) = delete;
    virtual ~TInterface() = default;

    // Null owner: 0, the frame stays unusable. Else the frame over the rectangle, answering 1.
    virtual int Begin(FrameOwner *owner, int left, int top, int right, int bottom, bool bodyOnly);
    virtual POINT GetOrigin(int left, int top, int right, int bottom);
    // The transformed picture (one reference for the caller) or null.
    virtual OwnedWorkArea Apply(KvWA2000::WA *picture, int originX, int originY, int left, int top, int right,
                                int bottom, bool fadeGreyEdges, bool fillBackground);
    virtual FrameResult GetResult(int left, int top, int right, int bottom);
    // Shows the cursor for what lies under it; answers 1 when something was found or pressed.
    virtual int OnSetCursor();
    virtual void OnMouseDown(POINT windowPoint);
    virtual void OnMouseMove(POINT windowPoint);
    virtual void OnMouseUp(POINT windowPoint);
    virtual void OnKeyDown(int virtualKey, Qt::KeyboardModifiers modifiers);
    RECT GetBounds() const { return FrameBox(current_); }
    // The overlay in window coordinates, inverting what lies under it.
    virtual void Draw(QPainter &painter) const;
    virtual void Revert();
    // The shape relative to the start top-left, without the move.
    virtual FrameQuad GetQuad() const;
    // Maps the rectangle through the start box onto quad (in and out); 0 for a degenerate box.
    virtual int MapRect(int left, int top, int right, int bottom, FrameQuad &quad) const;
    virtual int HitFrame(POINT p) const;
    virtual void MoveBy(int dx, int dy);
    virtual void ResizeBy(int dx, int dy);

    // OnKeyDown, and while pressed a changed key replays the cursor position as a mouse move.
    void OnKeyDownRefreshingCursor(int virtualKey, Qt::KeyboardModifiers modifiers);
    // The offset from p to the box centre, or the first corner or midpoint within 5; else (0, 0).
    POINT Snap(POINT p) const;

    const FrameQuad &Corners() const { return current_; }
    const FrameQuad &Midpoints() const { return mids_; }
    const FrameQuad &StartCorners() const { return start_; }
    POINT MoveOffset() const { return moveOffset_; }
    int HoveredHandle() const { return hovered_; }
    int DraggedHandle() const { return dragged_; }
    bool Changed() const { return changed_; }
    Transform &Engine() { return engine_; }

protected:
    // The drawn outline of these corners and midpoints, and its window region.
    void DrawOutline(QPainter &painter, const FrameQuad &corners, const FrameQuad &mids, bool handles) const;
    QRect OutlineRegion(const FrameQuad &corners) const;
    // The window region the whole overlay covers now.
    virtual QRect OverlayRegion() const { return OutlineRegion(current_); }
    // Runs change, then repaints the old and the new overlay.
    template <typename Change> void Reshape(Change change);
    void SetCorners(const FrameQuad &corners);
    void SaveUndoState(POINT lastPoint);
    POINT ToWA(POINT windowPoint) const;
    POINT ToClient(POINT waPoint) const;
    // 1..8 the first handle whose 7 x 7 window square holds p, else 0.
    int HitHandle(POINT p) const;
    bool HitSquare(POINT handle, POINT p) const;
    // The base cursor hit: the hovered handle (0 none, 1..8, 9 inside).
    int FindHovered();
    POINT Handle(int number) const { return number <= 4 ? current_[number - 1] : mids_[number - 5]; }
    // Base drag handling shared by the distort-like frames: move, or the dragged handle.
    bool MovingDrag(POINT p);

    FrameOwner *owner_ = nullptr;
    bool changed_ = false, moved_ = false;
    Transform engine_;
    POINT press_{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
    POINT last_ = press_;
    FrameQuad start_{}, current_{}, mids_{};
    FrameQuad savedStart_{}, savedCurrent_{}, savedMids_{};
    POINT moveOffset_{0, 0}, savedMoveOffset_{0, 0};
    FrameQuad dragOrigin_{};
    int hovered_ = 0, dragged_ = 0;
    bool moving_ = false, bodyOnly_ = false, pressed_ = false;
    int lastKey_ = 0;
};

template <typename Change> void TInterface::Reshape(Change change) {
    const QRect old = OverlayRegion();
    change();
    mids_ = {FrameMid(current_[0], current_[1]), FrameMid(current_[2], current_[1]),
             FrameMid(current_[3], current_[2]), FrameMid(current_[3], current_[0])};
    if (owner_)
        owner_->UpdateRegion(old.united(OverlayRegion()));
}

} // namespace lacewyn
