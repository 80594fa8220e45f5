#pragma once
// Plain selection shapes for the tests: a rectangle and the ellipse inscribed in one.
#include "lacewyn/picture/selection_shape.h"

namespace lacewyn {

class TestSelection : public SelectionShape {
public:
    enum class Kind { Rectangle, Ellipse };
    TestSelection(Kind kind, RECT bounds, bool inverted = false)
        : kind_(kind), bounds_(bounds), inverted_(inverted) {}

    RECT Bounds() const override { return bounds_; }
    bool IsInverted() const override { return inverted_; }
    bool IsRectangle() const override { return kind_ == Kind::Rectangle; }
    OwnedWorkArea MakeMask(const RECT &area) const override;
    void MoveTo(POINT origin) override;
    // Whether the shape covers the pixel whose centre is (x + 0.5, y + 0.5).
    bool Covers(int x, int y) const;

private:
    Kind kind_;
    RECT bounds_;
    bool inverted_;
};

} // namespace lacewyn
