/*
 * Implements the offscreen owner widget and the mouse helpers of the frame tests. Painting goes
 * through one routine, so a full paint and a clipped repaint can be compared pixel by pixel. Mouse
 * helpers take work-area points and convert them to window points before calling the frame.
 */
#include "frame_test_owner.h"

#include <platform/testing/test_application.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace lacewyn::testing {

FrameTestApplication::FrameTestApplication() {
    platform::testing::EnsureApplication<QApplication>("picture_frames_tests");
}

// The widget reaches 20 work-area pixels past the mapped 100 × 100.
FrameTestOwner::FrameTestOwner(int zoom)
    : transform_(RECT{0, 0, 100 * zoom, 100 * zoom}, RECT{0, 0, 100, 100}) {
    resize(120 * zoom, 120 * zoom);
}

void FrameTestOwner::PaintInto(QPainter &painter) const {
    // A gradient background, so that an inverted line shows wherever it lies.
    for (int y = 0; y < height(); ++y)
        painter.fillRect(0, y, width(), 1, QColor(40 + y % 150, 90, 200 - y % 150));
    if (frame)
        frame->Draw(painter);
}

void FrameTestOwner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    PaintInto(painter);
}

QImage FrameTestOwner::Painted() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintInto(painter);
    return image;
}

QImage FrameTestOwner::Repainted(const QImage &image) const {
    QImage out = image;
    QPainter painter(&out);
    // Pixels outside the pending region keep their old content, so an area the frame forgot to
    // report stays visibly stale.
    painter.setClipRegion(pending);
    PaintInto(painter);
    return out;
}

POINT WindowPoint(const FrameTestOwner &owner, POINT wa) {
    owner.ClientTransform().RevXForm(wa, kFramePointMode);
    return wa;
}

// Leaves the button down, so a test can look at the frame in mid-drag.
void Press(TInterface &frame, const FrameTestOwner &owner, POINT from, POINT to) {
    frame.OnMouseDown(WindowPoint(owner, from));
    frame.OnMouseMove(WindowPoint(owner, to));
}

void Drag(TInterface &frame, const FrameTestOwner &owner, POINT from, POINT to) {
    Press(frame, owner, from, to);
    frame.OnMouseUp(WindowPoint(owner, to));
}

} // namespace lacewyn::testing
