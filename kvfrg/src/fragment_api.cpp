// Generic fragment entry points: validate the handle, then dispatch on the type's table.
#include "feather.h"
#include "type_ops.h"

#include <cstring>
#include <new>

using namespace kvfrg;

namespace kvfrg {

// Creates, shares, moves, hit-tests and rasterises fragments of eight kinds, leaving the
// kind-specific work to hooks in a table indexed directly by the type, so the table order has to
// match the type numbers. Some hooks are optional; without a usable hit test, the fragment is
// drawn into a temporary mask and that mask is probed. Handles are counted: cloning starts a new
// count at one, sharing adds one, and deletion frees the record when the count runs out.
// Exceptions in the bound, clone, move, hit-test and mask steps become failure results.
const TypeOps &OpsOf(int type) {
    static const TypeOps *const table[] = {&kComplexOps, &kRectOps, &kEllipseOps, &kPolygonOps,
                                           &kTextOps,    &kLineOps, &kMaskOps,    &kEmptyOps};
    return *table[type];
}

bool FragmentBound(FRAGMENT f, VXRect *out) {
    if (!IsValid(f) || !out)
        return false;
    try {
        return OpsOf(f->type).bound(f, out);
    } catch (...) {
        return false;
    }
}

void DropOwned(FRAGMENT &f) {
    if (f)
        DeleteFragment(f);
    f = nullptr;
}

} // namespace kvfrg

extern "C" {

FRAGMENT CreateFragmentIndirect(const void *record) {
    const auto *source = static_cast<const FrgRecord *>(record);
    if (!IsValid(source))
        return nullptr;
    const std::size_t size = RecordSize(source->type);
    FRAGMENT copy = AllocateRecord(source->type, 0);
    if (!copy)
        return nullptr;
    std::memcpy(copy, source, size);
    // The byte copy also brought over the source's count and feathering pointer, so both are reset
    // before the clone can be used or released.
    copy->shares = 1;
    copy->feather = nullptr;
    copy->edgeWidth = 0;
    copy->edgeFlags = 0;
    const auto finish = OpsOf(copy->type).finishClone;
    bool done = true;
    try {
        done = !finish || finish(copy, source);
    } catch (...) {
        done = false;
    }
    if (!done) {
        // Freed directly, because the release hook would act on owned data that finishClone may
        // not have completed.
        FreeRecord(copy);
        return nullptr;
    }
    return copy;
}

int ShareFragment(FRAGMENT f) {
    if (!IsValid(f))
        return 0;
    ++f->shares;
    return 1;
}

void DeleteFragment(FRAGMENT f) {
    if (!IsValid(f))
        return;
    if (f->shares > 0)
        --f->shares;
    // With two shares, the first delete leaves one and stops here; the second goes on to free the
    // record.
    if (f->shares > 0)
        return;
    ResetFeathering(f);
    if (const auto release = OpsOf(f->type).release)
        release(f);
    FreeRecord(f);
}

int GetFragmentType(FRAGMENT f) {
    return IsValid(f) ? f->type : -1;
}

int GetFragmentNumber() {
    return 8;
}

int GetFragmentBoundRect(FRAGMENT f, VXRect *out) {
    return FragmentBound(f, out) ? 1 : 0;
}

int SetFragmentOriginPoint(FRAGMENT f, const POINT *p) {
    VXRect bound{};
    if (!p || !FragmentBound(f, &bound))
        return 0;
    // The hook takes an offset, not a position: target (10, 5) with the bound at (4, 7) gives (6,
    // -2).
    const auto move = OpsOf(f->type).move;
    try {
        if (move && !move(f, p->x - bound.x, p->y - bound.y))
            return 0;
    } catch (...) {
        return 0;
    }
    NoteMoved(f);
    return 1;
}

int PointInFragment(FRAGMENT f, const POINT *p) {
    if (!IsValid(f) || !p)
        return 0;
    int hit = kNoHitTest;
    try {
        if (const auto test = OpsOf(f->type).hitTest)
            hit = test(f, *p);
        if (hit == kNoHitTest) {
            FRAGMENT mask = CreateMaskIndirect(f, nullptr);
            if (!mask)
                return 0;
            hit = MaskPixelHit(mask, *p);
            DeleteFragment(mask);
        }
    } catch (...) {
        return 0;
    }
    // Bit 0 means selected and bit 1 not selected, while higher bits pass through. A hit of 1 on
    // an inverted fragment becomes 2.
    const bool selected = ((hit & 1) != 0) != (f->inverted != 0);
    return (hit & ~3) | (selected ? 1 : 2);
}

int IsFrgInverted(FRAGMENT f) {
    return IsValid(f) ? f->inverted : 0;
}

int SetFrgInversion(FRAGMENT f, int inverted) {
    if (!IsValid(f))
        return 0;
    const auto set = OpsOf(f->type).setInversion;
    // The hook can refuse, so the flag is stored only after it succeeds.
    if (set && !set(f, inverted))
        return 0;
    f->inverted = inverted;
    return 1;
}

int EnableFrgEdgeAntialiasing(FRAGMENT f, int on) {
    if (!IsValid(f))
        return 0;
    const auto antialias = OpsOf(f->type).antialias;
    return antialias ? antialias(f, on) : 0;
}

int EnableSwappingFrg(FRAGMENT f, int on) {
    if (!IsValid(f) || (f->swapping != 0) == (on != 0))
        return 0;
    f->swapping = on ? 1 : 0;
    if (const auto swapping = OpsOf(f->type).swapping)
        swapping(f, f->swapping);
    return 1;
}

int FrgInternalDataChanged(FRAGMENT f) {
    if (!IsValid(f))
        return 0;
    if (const auto changed = OpsOf(f->type).dataChanged)
        changed(f);
    return 1;
}

FRAGMENT CreateMaskIndirect(FRAGMENT f, const VXRect *rect) {
    if (!IsValid(f))
        return nullptr;
    VXRect target{};
    if (rect)
        target = *rect;
    else if (!FragmentBound(f, &target))
        return nullptr;
    try {
        // A null result from the direct route is not a failure; the general drawing below is then
        // tried.
        if (const auto direct = OpsOf(f->type).directMask)
            if (FRAGMENT ready = direct(f, target))
                return ready;
        FRAGMENT mask = CreateEmptyMask(&target);
        if (!mask)
            return nullptr;
        mask->inverted = f->inverted;
        int done = 0;
        // The inner try turns a throw into an ordinary failure, so the unfinished mask is deleted
        // before returning.
        try {
            done = OpsOf(f->type).put(mask, f, 14);
        } catch (...) {
            done = 0;
        }
        if (!done) {
            DeleteFragment(mask);
            return nullptr;
        }
        FrgInternalDataChanged(mask);
        return mask;
    } catch (...) {
        return nullptr;
    }
}

} // extern "C"
