#pragma once
// The fragment library's selection seen as a SelectionShape. The adapter borrows the caller's
// handle: the caller keeps its share, and a move (crop) moves the caller's fragment itself.
#include <kvfrg/kvfrg.h>

#include "lacewyn/picture/selection_shape.h"

namespace lacewyn {

class __attribute__((visibility("default"))) FragmentSelection : public SelectionShape {
public:
    explicit FragmentSelection(FRAGMENT fragment) : fragment_(fragment) {}

    RECT Bounds() const override;
    bool IsInverted() const override;
    bool IsRectangle() const override;
    OwnedWorkArea MakeMask(const RECT &area) const override;
    void MoveTo(POINT origin) override;

private:
    FRAGMENT fragment_;
};

} // namespace lacewyn
