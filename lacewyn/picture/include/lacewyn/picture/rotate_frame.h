#pragma once
// The rotate frame: turns a rectangle of the picture about a movable centre, optionally
// stretching it first. Dragging outside rotates, inside moves, on the centre marker moves the
// centre, on a handle (when the owner allows stretching) stretches; arrow keys turn by degrees.
#include <lacewyn/picture/transform_frame.h>

namespace lacewyn {

// Turns p about c by angle (radians, clockwise on screen), rounding half away from zero.
POINT FrameTurn(POINT p, POINT c, double angle);
// The same by whole degrees with 16.16 factors (cos and sin x 65536 truncated, products >> 16).
POINT FrameTurn16(POINT p, POINT c, int degrees);
// The box of the rectangle turned about c by degrees, normalised as the transform engine does.
RECT FrameTurnedBox(const RECT &rect, POINT c, double degrees);
// 0..3: which of four direction cursors suits a handle along this angle (radians).
int FrameDirectionIndex(double angle);

class RotateInterface : public TInterface {
public:
    enum DragMode { kCentre = 1, kMove = 2, kRotate = 4, kStretch = 8 };
    // Stretch offsets, in this order.
    enum Side { kLeft, kRight, kBottom, kTop };

    int Begin(FrameOwner *owner, int left, int top, int right, int bottom, bool bodyOnly) override;
    POINT GetOrigin(int left, int top, int right, int bottom) override;
    OwnedWorkArea Apply(KvWA2000::WA *picture, int originX, int originY, int left, int top, int right,
                        int bottom, bool fadeGreyEdges, bool fillBackground) override;
    FrameResult GetResult(int left, int top, int right, int bottom) override;
    int OnSetCursor() override;
    void OnMouseDown(POINT windowPoint) override;
    void OnMouseMove(POINT windowPoint) override;
    void OnMouseUp(POINT windowPoint) override;
    void OnKeyDown(int virtualKey, Qt::KeyboardModifiers modifiers) override;
    void Draw(QPainter &painter) const override;
    void Revert() override;
    FrameQuad GetQuad() const override;
    void MoveBy(int dx, int dy) override;
    virtual void DrawCentre(QPainter &painter, int x, int y) const;
    virtual int HitRotated(POINT p) const;

    // The centre drag: centre = release centre + (point - press point), the rotation left pending.
    void CentreDrag(POINT point);
    // The stretched size of the rectangle, signed where the stretch mirrors it.
    SIZE StretchedSize(int left, int top, int right, int bottom) const;

    void SetStretchHandles(bool on) { stretchHandlesOn_ = on; }
    POINT Centre() const { return centre_; }
    double TotalAngle() const { return committedAngle_ + dragAngle_; }
    double DragAngle() const { return dragAngle_; }
    double CommittedAngle() const { return committedAngle_; }
    int DragModeFlags() const { return dragMode_; }
    int StretchHandle() const { return stretchHandle_; }
    const std::array<int, 4> &Stretch() const { return stretch_; }
    bool FirstStep() const { return firstStep_; }
    bool AnglePending() const { return anglePending_; }
    POINT PreOffset() const { return preOffset_; }

protected:
    QRect OverlayRegion() const override;
    // Current corners from the start corners, offsets, stretch, both rotations and the move.
    void Recompute();
    FrameQuad Geometry(const FrameQuad &unrotated) const;
    void RotationDrag(POINT point);
    void StretchDrag(POINT point);
    void CentreOnBox();
    POINT Unrotate(POINT p) const;
    RECT StretchedStartBox() const;

private:
    POINT centre_{0, 0}, savedCentre_{0, 0};
    double dragAngle_ = 0;
    std::array<POINT, 3> refs_{}, savedRefs_{}; // R0, R, R'
    double committedAngle_ = 0;
    POINT preOffset_{0, 0};
    POINT stepCentre_{0, 0}, committedCentre_{0, 0}, savedStepCentre_{0, 0}, savedCommittedCentre_{0, 0};
    POINT pressCentre_{0, 0};
    double stepStartAngle_ = 0;
    POINT releaseCentre_{0, 0}, savedReleaseCentre_{0, 0};
    std::array<int, 4> stretch_{}, savedStretch_{};
    int stretchHandle_ = 0;
    int dragMode_ = 0;
    bool anglePending_ = false;
    bool stretchHandlesOn_ = false;
    // Each frame has its own first step (from Begin to its first rotation).
    bool firstStep_ = true;
};

} // namespace lacewyn
