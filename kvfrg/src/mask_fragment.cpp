// Mask fragments: an 8-bit grey work area placed at an origin.
#include "bitop.h"
#include "mask_rows.h"
#include "type_ops.h"

#include <kvwa/work_area.h>

#include <algorithm>
#include <new>

using namespace kvfrg;
using KvWA2000::Ptr;
using KvWA2000::WA;

namespace kvfrg {

MaskRows::MaskRows(FRAGMENT mask) {
    auto *m = As<MaskRecord>(mask);
    // The access is held for as long as this object lives, so its scope decides when the mask's
    // pixels are let go. Size and origin are copied once and don't follow a later Move.
    access_ = m->wa->GetAccess();
    width_ = m->wa->GetW();
    height_ = m->wa->GetH();
    ox_ = m->x;
    oy_ = m->y;
}

WA *NewGreyWA(int width, int height) {
    // Turns a throwing constructor into null, so callers need only one failure check.
    try {
        return new WA(WA_GRAY, width, height, nullptr, true);
    } catch (...) {
        return nullptr;
    }
}

FRAGMENT AdoptMaskWA(WA *wa, int x, int y) {
    FRAGMENT f = AllocateRecord(FRG_MASK, 0);
    if (!f) {
        wa->Release();
        return nullptr;
    }
    auto *m = As<MaskRecord>(f);
    m->x = x;
    m->y = y;
    m->wa = wa;
    return f;
}

int MaskPixelHit(FRAGMENT mask, POINT p) {
    auto *m = As<MaskRecord>(mask);
    // Subtracting in 64 bits keeps a far-away point from wrapping round into the mask. Any nonzero
    // grey counts as a hit.
    const int64_t x = int64_t(p.x) - m->x, y = int64_t(p.y) - m->y;
    if (x < 0 || y < 0 || x >= m->wa->GetW() || y >= m->wa->GetH())
        return 0;
    auto access = m->wa->GetReadAccess();
    return access->GetReadRow(int(y))[x] != 0 ? 1 : 0;
}

} // namespace kvfrg

namespace {

MaskRecord *Mask(FRAGMENT f) {
    return IsType(f, FRG_MASK) ? As<MaskRecord>(f) : nullptr;
}

VXRect MaskRect(const MaskRecord *m) {
    return {m->x, m->y, m->wa->GetW(), m->wa->GetH()};
}

bool FinishClone(FRAGMENT copy, const FrgRecord *source) {
    auto *m = As<MaskRecord>(copy);
    // Cleared before the copy is made: if the constructor throws, the record holds no work area,
    // and Release then returns early instead of dropping a reference it doesn't own.
    m->wa = nullptr;
    m->wa = new WA(*As<MaskRecord>(source)->wa, true);
    // A clone starts with swapping permission matching its flag, so kvwa's counts stay balanced.
    if (copy->swapping)
        m->wa->MM_LockEnable();
    return true;
}

void Release(FRAGMENT f) {
    auto *m = As<MaskRecord>(f);
    if (!m->wa)
        return;
    // Undoes the MM_LockEnable made by Swapping or FinishClone, and must come before the reference
    // is given up.
    if (f->swapping)
        m->wa->MM_UnlockEnable();
    m->wa->Release();
    m->wa = nullptr;
}

bool TightBound(FRAGMENT f, VXRect *out) {
    auto *m = As<MaskRecord>(f);
    // The cached rectangle is in the same coordinates as the mask's origin. Move shifts it along
    // with the mask, and DataChanged drops it once pixels may have changed.
    if (m->boundCached) {
        *out = m->bound;
        return true;
    }
    if (m->wa->GetType() != WA_GRAY)
        return false;
    const int w = m->wa->GetW(), h = m->wa->GetH();
    auto access = m->wa->GetReadAccess();
    int left = w, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t *row = access->GetReadRow(y);
        const uint8_t *end = row + w;
        const uint8_t *first = std::find_if(row, end, [](uint8_t v) { return v != 0; });
        if (first == end)
            continue;
        // The backward scan needs no lower limit, because the row is known to hold a nonzero pixel
        // at first.
        const uint8_t *last = end - 1;
        while (*last == 0)
            --last;
        left = std::min(left, int(first - row));
        right = std::max(right, int(last - row));
        if (top < 0)
            top = y;
        bottom = y;
    }
    // A mask with no nonzero pixel gets an empty rectangle at its origin. Otherwise the ends are
    // inclusive, hence the + 1: a mask at (10, 20) with pixels in columns 2 to 5 and rows 1 to 3
    // gives {12, 21, 4, 3}.
    if (top < 0)
        m->bound = {m->x, m->y, 0, 0};
    else
        m->bound = {m->x + left, m->y + top, right - left + 1, bottom - top + 1};
    m->boundCached = 1;
    *out = m->bound;
    return true;
}

// Combines a source mask into a destination mask in the destination's grid.
int PutMask(FRAGMENT dst, FRAGMENT src, int code) {
    // This code leaves the destination as it is, so neither fragment is even checked.
    if (code == 10)
        return 1;
    auto *d = Mask(dst);
    auto *s = Mask(src);
    if (!d || !s)
        return 0;
    // Check the pixel types before touching anything.
    if (d->wa->GetType() != WA_GRAY || s->wa->GetType() != WA_GRAY)
        return 0;
    const int dw = d->wa->GetW(), dh = d->wa->GetH();
    // The source's edges in destination columns and rows, with rs and bs exclusive. A source at x
    // 5 and 4 wide over a destination at x 2 gives ls = 3 and rs = 7.
    const int64_t ls = int64_t(s->x) - d->x, ts = int64_t(s->y) - d->y;
    const int64_t rs = ls + s->wa->GetW(), bs = ts + s->wa->GetH();
    // This bit says whether destination pixels with no source over them survive. Codes 14 and 2
    // have it and keep them; 8 and 12 lack it, so everything outside the source is cleared here,
    // because the copy below touches only the overlap. With ls = 3, rs = 7 and dw = 10, columns 0
    // to 2 and 7 to 9 become 0.
    if (!(code & 2)) {
        // Scoped to this block, so the write access ends before WA::Copy works on the same area.
        MaskRows rows(dst);
        for (int y = 0; y < dh; ++y) {
            uint8_t *row = rows.WriteRow(y);
            if (y < ts || y >= bs) {
                std::fill(row, row + dw, uint8_t(0));
                continue;
            }
            FillSpan(row, 0, ls, dw, 0);
            FillSpan(row, rs, dw, dw, 0);
        }
    }
    // No overlap is still success, as any clearing has been done. Past this test ls and ts lie
    // between minus the source's size and the destination's size, so the casts to LONG lose
    // nothing.
    if (ls >= dw || ts >= dh || rs <= 0 || bs <= 0)
        return 1;
    return WA::Copy(d->wa, POINT{LONG(ls), LONG(ts)}, s->wa, POINT{0, 0}, s->wa->GetW(), s->wa->GetH(), code)
               ? 1
               : 0;
}

FRAGMENT DirectMask(FRAGMENT f, const VXRect &rect) {
    auto *m = As<MaskRecord>(f);
    const VXRect own = MaskRect(m);
    // Only the mask's exact rectangle can be answered by a plain pixel copy; any other gives null.
    if (!EqualVXRect(&rect, &own))
        return nullptr;
    WA *copy = new WA(*m->wa, true);
    FRAGMENT result = AdoptMaskWA(copy, m->x, m->y);
    // The pixels are copied as stored, so the flag has to be carried over to keep their meaning.
    // On failure AdoptMaskWA has already released the copy.
    if (result)
        result->inverted = f->inverted;
    return result;
}

bool Move(FRAGMENT f, int dx, int dy) {
    auto *m = As<MaskRecord>(f);
    m->x += dx;
    m->y += dy;
    // Moving changes no pixels, so the cached bound is shifted rather than found again by a scan.
    if (m->boundCached)
        OffsetVXRect(&m->bound, dx, dy);
    return true;
}

void Swapping(FRAGMENT f, int on) {
    auto *m = As<MaskRecord>(f);
    if (on)
        m->wa->MM_LockEnable();
    else
        m->wa->MM_UnlockEnable();
}

int HitTest(FRAGMENT f, POINT p) {
    return MaskPixelHit(f, p);
}

void DataChanged(FRAGMENT f) {
    As<MaskRecord>(f)->boundCached = 0;
}

} // namespace

const TypeOps kvfrg::kMaskOps = {FinishClone, Release, TightBound, PutMask, DirectMask, Move,
                                 Swapping,    nullptr, HitTest,    nullptr, DataChanged};

extern "C" {

FRAGMENT CreateEmptyMask(const VXRect *r) {
    if (!r || r->width < 0 || r->height < 0)
        return nullptr;
    WA *wa = NewGreyWA(std::max(r->width, 1), std::max(r->height, 4));
    return wa ? AdoptMaskWA(wa, r->x, r->y) : nullptr;
}

FRAGMENT CreateMaskCopyWA(WA *wa, int x, int y) {
    if (!wa || wa->GetType() != WA_GRAY)
        return nullptr;
    try {
        WA *copy = NewGreyWA(wa->GetW(), wa->GetH());
        if (!copy)
            return nullptr;
        // From here the fragment owns copy, so a failed pixel copy is undone by DeleteFragment
        // alone. When f is null, the work area has already been released.
        FRAGMENT f = AdoptMaskWA(copy, x, y);
        if (f && !WA::Copy(copy, POINT{0, 0}, wa, POINT{0, 0}, wa->GetW(), wa->GetH(), kBitOpCopy)) {
            DeleteFragment(f);
            return nullptr;
        }
        return f;
    } catch (...) {
        return nullptr;
    }
}

FRAGMENT CreateMaskUsingWA(WA *wa, int x, int y) {
    // Every mask operation reads its pixels as 8-bit grey.
    if (!wa || wa->GetType() != WA_GRAY)
        return nullptr;
    // AdoptMaskWA uses up one reference, on failure too, so this extra one leaves the caller's own
    // untouched. The pixels are shared with the caller, not copied.
    wa->AddRef();
    return AdoptMaskWA(wa, x, y);
}

WA *GetMaskWA(FRAGMENT f) {
    auto *m = Mask(f);
    if (!m)
        return nullptr;
    // The caller gets a reference of its own and must release it.
    m->wa->AddRef();
    return m->wa;
}

int GetMaskRect(FRAGMENT f, VXRect *out) {
    auto *m = Mask(f);
    if (!m || !out)
        return 0;
    *out = MaskRect(m);
    return 1;
}

int PutFragmentToMask(FRAGMENT mask, FRAGMENT f, BITOP code) {
    if (!IsValid(f) || !Mask(mask))
        return 0;
    // Both inverted flags are folded into the operation, so the pixel code works on stored values
    // alone. The lowest bit of the folded code becomes the mask's new flag, and StoredCode gives
    // the operation for the pixels.
    const int folded = FoldInversions(code, f->inverted != 0, mask->inverted != 0);
    const int stored = StoredCode(folded);
    const int inverted = folded & 1;
    // The stored pixels stay as they are and only the flag may change, so no cached data needs
    // dropping.
    if (stored == kBitOpKeep) {
        mask->inverted = inverted;
        return 1;
    }
    try {
        // The fragment's own type draws first. If it declines, the shape is turned into a
        // temporary mask and combined by PutMask, except for a union, which fails at once.
        if (OpsOf(f->type).put(mask, f, stored)) {
            FrgInternalDataChanged(mask);
            mask->inverted = inverted;
            return 1;
        }
        if (stored == kBitOpUnion)
            return 0;
        FRAGMENT temporary = CreateMaskIndirect(f, nullptr);
        if (!temporary)
            return 0;
        const int done = PutMask(mask, temporary, stored);
        // Called before the temporary is deleted and whatever PutMask answered, since the mask's
        // pixels may have been written.
        FrgInternalDataChanged(mask);
        DeleteFragment(temporary);
        mask->inverted = inverted;
        return done;
    } catch (...) {
        return 0;
    }
}

} // extern "C"
