#pragma once
// The distort frame (each corner moves freely, edges move both their corners) and the perspective
// frame (corners move in mirrored pairs, edges slide along themselves). The distort frame also
// carries the scaling and skewing drags, which keep their own cursor and result.
#include <lacewyn/picture/transform_frame.h>

namespace lacewyn {

enum class FrameDragMode { Distort, Scale, Skew };

class DistortInterface : public TInterface {
public:
    explicit DistortInterface(FrameDragMode mode = FrameDragMode::Distort) : mode_(mode) {}

    POINT GetOrigin(int left, int top, int right, int bottom) override;
    OwnedWorkArea Apply(KvWA2000::WA *picture, int originX, int originY, int left, int top, int right,
                        int bottom, bool fadeGreyEdges, bool fillBackground) override;
    FrameResult GetResult(int left, int top, int right, int bottom) override;
    int OnSetCursor() override;
    void OnMouseDown(POINT windowPoint) override;
    void OnMouseMove(POINT windowPoint) override;
    void OnMouseUp(POINT windowPoint) override;

    // The scaling size of the rectangle (signed: negative when mirrored) and its scale factors.
    SIZE ScaledSize(int left, int top, int right, int bottom) const;
    SIZE ScaleFactors(int width, int height) const;

protected:
    bool MirroredX() const;
    bool MirroredY() const;
    void DistortDrag(int dx, int dy);
    void ScalingDrag(int dx, int dy, POINT point);
    void SkewingDrag(int dx, int dy);
    FrameCursor ScalingCursor() const;
    POINT QuadOrigin(int left, int top, int right, int bottom);

    FrameDragMode mode_;
};

class PerspectiveInterface : public DistortInterface {
public:
    int OnSetCursor() override;
    void OnMouseMove(POINT windowPoint) override;
    void OnMouseUp(POINT windowPoint) override;
};

// The point at x (or y) on the line through a and b: halving by arithmetic shift, divisor 0 as 1.
int FrameLineY(POINT a, POINT b, int x);
int FrameLineX(POINT a, POINT b, int y);

} // namespace lacewyn
