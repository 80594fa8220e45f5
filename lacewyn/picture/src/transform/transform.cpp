/*
 * Holds what the transforms start from: a counted reference to the source, the rectangle to work
 * on and the edge options, plus one rotation background colour shared by every Transform instead
 * of stored in each.
 */
#include "lacewyn/picture/transform.h"

#include <algorithm>

namespace lacewyn {

namespace {
COLORREF rotationBackground = 0;
} // namespace

COLORREF RotationBackground() {
    return rotationBackground;
}
void SetRotationBackground(COLORREF colour) {
    rotationBackground = colour;
}

Transform::~Transform() {
    if (source_)
        source_->Release();
}

void Transform::SetSource(KvWA2000::WA *source, int originX, int originY, int left, int top, int right,
                          int bottom, bool fadeGreyEdges, bool fillBackground) {
    if (source) {
        // AddRef comes before Release, so passing the current source again can't destroy it. A
        // null source keeps the old one.
        source->AddRef();
        if (source_)
            source_->Release();
        source_ = source;
    }
    origin_ = POINT{originX, originY};
    rect_ = RECT{left, top, right, bottom};
    fadeGreyEdges_ = fadeGreyEdges;
    fillBackground_ = fillBackground;
}

// Needs a source. The clamped rectangle may come out empty or inverted, which callers test.
RECT Transform::EffectiveRect() const {
    RECT r{rect_.left - origin_.x, rect_.top - origin_.y, rect_.right - origin_.x, rect_.bottom - origin_.y};
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, source_->GetW());
    r.bottom = std::min<LONG>(r.bottom, source_->GetH());
    return r;
}

int Transform::RotateDegrees(int degrees, RowProgressCounter *progress) {
    return Rotate(degrees % 360, false, progress);
}

} // namespace lacewyn
