// Complex fragments: an ordered list of fragments combined with codes, with a combined mask that
// is merged incrementally as items are added.
#include "bitop.h"
#include "complex_mask.h"
#include "type_ops.h"

#include <climits>
#include <cstdlib>

using namespace kvfrg;

namespace {

ComplexRecord *Complex(FRAGMENT f) {
    return IsType(f, FRG_COMPLEX) ? As<ComplexRecord>(f) : nullptr;
}

// Rounds up to a multiple of 16: 0 stays 0, 1 gives 16 and 17 gives 32. A count that would
// overflow when 15 is added answers -1, which callers test before allocating.
int CapacityFor(int count) {
    return count > INT_MAX - 15 ? -1 : (count + 15) / 16 * 16;
}

void ReleaseItems(ComplexRecord *c) {
    for (int i = 0; i < c->count; ++i)
        DropOwned(c->items[i].fragment);
    std::free(c->items);
    c->items = nullptr;
    c->count = c->capacity = 0;
}

// Gives the copy its own items and cache. The pointers and the count are reset before the first
// possible failure, so a false result leaves the copy holding none of the source's fragments.
bool FinishClone(FRAGMENT copy, const FrgRecord *source) {
    auto *c = As<ComplexRecord>(copy);
    const auto *s = As<ComplexRecord>(source);
    c->cache = nullptr;
    c->items = nullptr;
    c->count = 0;
    c->capacity = CapacityFor(s->count);
    if (c->capacity < 0)
        return false;
    if (c->capacity > 0) {
        c->items = static_cast<ComplexItem *>(std::calloc(std::size_t(c->capacity), sizeof(ComplexItem)));
        if (!c->items)
            return false;
    }
    bool done = true;
    for (int i = 0; i < s->count && done; ++i) {
        // The count goes up only once a clone exists, so after a failure ReleaseItems drops
        // exactly the clones made and never reaches the null entry.
        c->items[i] = {s->items[i].code, CreateFragmentIndirect(s->items[i].fragment)};
        done = c->items[i].fragment != nullptr;
        if (done)
            ++c->count;
    }
    if (done && s->cache) {
        c->cache = CreateFragmentIndirect(s->cache);
        done = c->cache != nullptr;
    }
    if (!done) {
        ReleaseItems(c);
        DropOwned(c->cache);
    }
    return done;
}

void Release(FRAGMENT f) {
    auto *c = As<ComplexRecord>(f);
    ReleaseItems(c);
    DropOwned(c->cache);
}

bool TypeBound(FRAGMENT f, VXRect *out) {
    const auto *c = As<ComplexRecord>(f);
    VXRect all{};
    for (int i = 0; i < c->count; ++i) {
        VXRect item{};
        if (!FragmentBound(c->items[i].fragment, &item))
            return false;
        UnionVXRect(&all, &all, &item);
    }
    *out = all;
    return true;
}

int Put(FRAGMENT mask, FRAGMENT f, int code) {
    FRAGMENT cache = CombinedMask(f);
    if (!cache)
        return 0;
    return PutFragmentToMask(mask, cache, FoldInversions(code, f->inverted != 0, mask->inverted != 0));
}

FRAGMENT DirectMask(FRAGMENT f, const VXRect &rect) {
    FRAGMENT cache = CombinedMask(f);
    return cache ? CreateMaskIndirect(cache, &rect) : nullptr;
}

bool MoveBy(FRAGMENT f, int dx, int dy) {
    VXRect bound;
    if (!FragmentBound(f, &bound))
        return false;
    const POINT to{bound.x + dx, bound.y + dy};
    return SetFragmentOriginPoint(f, &to) != 0;
}

bool Move(FRAGMENT f, int dx, int dy) {
    auto *c = As<ComplexRecord>(f);
    for (int i = c->count - 1; i >= 0; --i)
        if (GetFragmentType(c->items[i].fragment) != FRG_EMPTY && !MoveBy(c->items[i].fragment, dx, dy))
            return false;
    // The cache shifts together with the items, so what is already merged need not be merged
    // again.
    return !c->cache || MoveBy(c->cache, dx, dy);
}

void Swapping(FRAGMENT f, int on) {
    auto *c = As<ComplexRecord>(f);
    for (int i = 0; i < c->count; ++i)
        EnableSwappingFrg(c->items[i].fragment, on);
    if (c->cache)
        EnableSwappingFrg(c->cache, on);
}

int HitTest(FRAGMENT f, POINT p) {
    FRAGMENT cache = CombinedMask(f);
    return cache ? MaskPixelHit(cache, p) : 0;
}

// Only an existing cache needs the flag here: CombinedMask copies it from the fragment after
// merging, but returns an up-to-date cache without looking at it.
bool SetInversion(FRAGMENT f, int flag) {
    FRAGMENT cache = As<ComplexRecord>(f)->cache;
    return !cache || SetFrgInversion(cache, flag);
}

// The merged counter only detects appended items, so a change to items already merged has to
// discard the cache.
void DataChanged(FRAGMENT f) {
    DropOwned(As<ComplexRecord>(f)->cache);
}

} // namespace

namespace kvfrg {

// c->merged is the number of leading items already in the cache. With 3 merged and 5 in the list,
// only items 3 and 4 are put in, on top of the earlier result.
FRAGMENT CombinedMask(FRAGMENT f) {
    auto *c = As<ComplexRecord>(f);
    VXRect bound;
    if (!FragmentBound(f, &bound))
        return nullptr;
    if (c->cache) {
        if (c->merged == c->count)
            return c->cache;
        VXRect current, grown;
        GetMaskRect(c->cache, &current);
        // New items may reach outside the cached mask, so it is first copied into the union of
        // both rectangles unless it already covers them.
        UnionVXRect(&grown, &bound, &current);
        if (!EqualVXRect(&grown, &current)) {
            FRAGMENT larger = CreateMaskIndirect(c->cache, &grown);
            if (!larger) {
                DropOwned(c->cache);
                return nullptr;
            }
            DropOwned(c->cache);
            c->cache = larger;
        }
    } else {
        c->cache = CreateEmptyMask(&bound);
        if (!c->cache)
            return nullptr;
        c->merged = 0;
    }
    for (; c->merged < c->count; ++c->merged) {
        const ComplexItem &item = c->items[c->merged];
        const int code = FoldInversions(item.code, false, c->cache->inverted != 0);
        if (!PutFragmentToMask(c->cache, item.fragment, code)) {
            DropOwned(c->cache);
            return nullptr;
        }
    }
    // Set after the loop because each merge folds its code against the cache's own flag. The early
    // return can skip this: SetInversion updates a cached mask directly, and an added item leaves
    // merged below count.
    c->cache->inverted = f->inverted;
    return c->cache;
}

} // namespace kvfrg

const TypeOps kvfrg::kComplexOps = {FinishClone, Release, TypeBound, Put,          DirectMask, Move,
                                    Swapping,    nullptr, HitTest,   SetInversion, DataChanged};

extern "C" {

FRAGMENT CreateComplexFrg(int count, const FRGITEM *items) {
    if (count < 0 || (count > 0 && !items) || CapacityFor(count) < 0)
        return nullptr;
    FRAGMENT f = AllocateRecord(FRG_COMPLEX, 0);
    if (!f)
        return nullptr;
    auto *c = As<ComplexRecord>(f);
    c->capacity = CapacityFor(count);
    if (c->capacity > 0) {
        c->items = static_cast<ComplexItem *>(std::calloc(std::size_t(c->capacity), sizeof(ComplexItem)));
        if (!c->items) {
            FreeRecord(f);
            return nullptr;
        }
    }
    for (int i = 0; i < count; ++i)
        if (!AddToComplexFrg(f, items[i].fragment, items[i].code)) {
            Release(f);
            FreeRecord(f);
            return nullptr;
        }
    return f;
}

// Everything that can fail comes before the list changes, so a 0 leaves the items, their count and
// the inversion flag as they were. The cache is not touched: merged falls behind count, and
// CombinedMask catches up on demand.
int AddToComplexFrg(FRAGMENT complex, FRAGMENT f, BITOP code) {
    auto *c = Complex(complex);
    if (!c || !IsValid(f))
        return 0;
    const int a = FoldInversions(code, f->inverted != 0, complex->inverted != 0);
    if (c->count == c->capacity) {
        if (c->capacity > INT_MAX - 16)
            return 0;
        auto *grown = static_cast<ComplexItem *>(
            std::realloc(c->items, std::size_t(c->capacity + 16) * sizeof(ComplexItem)));
        if (!grown)
            return 0;
        c->items = grown;
        c->capacity += 16;
    }
    FRAGMENT clone = CreateFragmentIndirect(f);
    if (!clone)
        return 0;
    clone->inverted = 0;
    c->items[c->count] = {StoredCode(a), clone};
    // The low bit of the folded code becomes the complex's inversion flag, while the item keeps
    // StoredCode of it and an uninverted clone.
    complex->inverted = a & 1;
    ++c->count;
    return 1;
}

// Answers the item as stored: its code may differ from the one passed to AddToComplexFrg, because
// inversions were folded into it.
int GetComplexFrgItem(FRAGMENT complex, int index, FRGITEM *out) {
    const auto *c = Complex(complex);
    if (!c || !out || index < 0 || index >= c->count)
        return 0;
    ShareFragment(c->items[index].fragment);
    *out = {c->items[index].code, c->items[index].fragment};
    return 1;
}

int GetComplexFrgItemNum(FRAGMENT complex) {
    const auto *c = Complex(complex);
    return c ? c->count : -1;
}

FRAGMENT GetComplexFrgMask(FRAGMENT complex) {
    if (!Complex(complex))
        return nullptr;
    // Exceptions must not cross the C interface, so one thrown while merging is answered like any
    // other failure.
    try {
        FRAGMENT cache = CombinedMask(complex);
        if (cache)
            ShareFragment(cache);
        return cache;
    } catch (...) {
        return nullptr;
    }
}

} // extern "C"
