#pragma once
// An offscreen widget that owns a transform frame as a view would: a fixed window-to-work-area
// scale, a settable cursor, the cursors asked for, the regions asked to repaint, and a paint that
// draws a background and the frame's overlay.
#include <lacewyn/picture/transform_frame.h>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <utility>
#include <vector>

namespace lacewyn::testing {

// Makes the test program's widget application before the first widget.
struct FrameTestApplication {
    FrameTestApplication();
};

class FrameTestOwner : private FrameTestApplication, public QWidget, public FrameOwner {
public:
    // zoom window pixels per work-area pixel.
    explicit FrameTestOwner(int zoom = 1);

    KVXFORM ClientTransform() const override { return transform_; }
    POINT CursorPosition() const override { return cursor; }
    void ShowCursor(FrameCursor shown) override { cursors.push_back(shown); }
    void UpdateRegion(const QRect &region) override { pending += region; }

    // What the widget shows now: the whole background and overlay.
    QImage Painted() const;
    // image with only the pending region painted again, as the windowing system would.
    QImage Repainted(const QImage &image) const;

    TInterface *frame = nullptr;
    POINT cursor{0, 0};
    std::vector<FrameCursor> cursors;
    QRegion pending;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PaintInto(QPainter &painter) const;
    KVXFORM transform_;
};

// A window point for a work-area point at the owner's zoom.
POINT WindowPoint(const FrameTestOwner &owner, POINT wa);

// Points as pairs, for comparing and printing.
using Pair = std::pair<long, long>;
inline Pair P(POINT p) {
    return {p.x, p.y};
}
inline std::vector<Pair> Ps(const FrameQuad &q) {
    return {P(q[0]), P(q[1]), P(q[2]), P(q[3])};
}

// A press and a move, then (Drag) a release, at work-area points given as window points.
void Press(TInterface &frame, const FrameTestOwner &owner, POINT from, POINT to);
void Drag(TInterface &frame, const FrameTestOwner &owner, POINT from, POINT to);

} // namespace lacewyn::testing
