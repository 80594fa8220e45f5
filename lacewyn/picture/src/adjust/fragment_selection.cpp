/*
 * Answers the questions the picture adjustments ask of a selection by passing them on to a
 * fragment handle, converting between the two rectangle types on the way.
 */
#include "lacewyn/picture/fragment_selection.h"

#include <memory>

namespace lacewyn {

namespace {
struct DeleteFragmentHandle {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using OwnedFragment = std::unique_ptr<FrgRecord, DeleteFragmentHandle>;
} // namespace

RECT FragmentSelection::Bounds() const {
    VXRect bounds{};
    // Starts as all zeros, so a fragment without a bound rectangle yields an empty one.
    RECT rect{};
    if (GetFragmentBoundRect(fragment_, &bounds))
        VXRectToRect(&rect, &bounds);
    return rect;
}

bool FragmentSelection::IsInverted() const {
    return IsFrgInverted(fragment_) != 0;
}

bool FragmentSelection::IsRectangle() const {
    return GetFragmentType(fragment_) == FRG_RECT;
}

OwnedWorkArea FragmentSelection::MakeMask(const RECT &area) const {
    VXRect rect{};
    RectToVXRect(&rect, &area);
    // This temporary fragment is deleted on every return, after the returned work area has been
    // set up.
    const OwnedFragment mask(CreateMaskIndirect(fragment_, &rect));
    if (!mask)
        return nullptr;
    // The work area keeps the reference GetMaskWA added after the mask fragment is gone.
    return OwnedWorkArea(GetMaskWA(mask.get()));
}

void FragmentSelection::MoveTo(POINT origin) {
    SetFragmentOriginPoint(fragment_, &origin);
}

} // namespace lacewyn
