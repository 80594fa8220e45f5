// Feathered edges: state, waiting, row accessors and the smoothed mask.
#include "feather.h"

#include "edge_accessor.h"
#include "feather_worker.h"
#include "type_ops.h"

#include <platform/waitcursor/wait_cursor.h>

#include <algorithm>
#include <memory>

using namespace kvfrg;
using KvWA2000::Ptr;
using KvWA2000::WA;

// A reader's view of the feathered edge, with its position fixed when it is made. It reads the
// worker's buffer or, when fromBuffer is false, the unblurred source through reader. With neither,
// every pixel counts as outside.
struct SmoothEdgeAccessor {
    FRAGMENT fragment = nullptr;
    bool fromBuffer = true;
    VXRect rect{};
    std::shared_ptr<const FeatherBuffer> buffer;
    Ptr<WA> source;
    POINT sourceOrigin{};
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> reader;
    std::unique_ptr<EdgeAccessor> distances;
    ~SmoothEdgeAccessor() {
        // The distances and the read access go before the fragment reference, which may be the
        // last one keeping the fragment alive.
        distances.reset();
        reader = nullptr;
        DeleteFragment(fragment);
    }
};

namespace kvfrg {

// The reference holds until ResetFeathering deletes the state.
FeatherState &StateOf(FRAGMENT f) {
    if (!f->feather)
        f->feather = new FeatherState;
    return *f->feather;
}

// Joining also applies to a worker that has finished, since its thread stays joinable until then.
// With no thread, or one already joined, this does nothing.
void WaitForWorker(FeatherState &s) {
    if (s.worker.joinable())
        s.worker.join();
}

void ResetFeathering(FRAGMENT f) {
    if (!f->feather)
        return;
    // The abort flag comes first so that the join is short. The join must come before the delete,
    // because the worker holds a pointer to this state.
    f->feather->abort.store(true);
    WaitForWorker(*f->feather);
    delete f->feather;
    f->feather = nullptr;
}

void NoteMoved(FRAGMENT f) {
    // The stored rectangles are left alone; readers work out the shift from the fragment's current
    // place.
    if (f->feather)
        f->feather->moved = true;
}

} // namespace kvfrg

namespace {

// Where the result's pixel (0, 0) lies after the fragment moved.
POINT FeatherOrigin(FRAGMENT f, const FeatherState &s, bool withMargin) {
    // The margin must match the rectangle being placed: results and buffers include it, the source
    // does not.
    const int m = withMargin ? Margin(f->edgeWidth, f->edgeFlags) : 0;
    VXRect bound{};
    switch (f->type) {
    case FRG_EMPTY:
        return {0, 0};
    case FRG_MASK:
        if (s.inPlace)
            return {As<MaskRecord>(f)->x - m, As<MaskRecord>(f)->y - m};
        break;
    case FRG_TEXT:
        if (FRAGMENT cache = As<TextRecord>(f)->cache) {
            if (s.inPlace)
                return {As<MaskRecord>(cache)->x - m, As<MaskRecord>(cache)->y - m};
            FragmentBound(cache, &bound);
            return {bound.x - m, bound.y - m};
        }
        break;
    default:
        break;
    }
    FragmentBound(f, &bound);
    return {bound.x - m, bound.y - m};
}

// The source is taken once and kept until the state is reset, so later readers and workers share
// it.
bool EnsureSource(FRAGMENT f, FeatherState &s) {
    if (s.source)
        return true;
    if (!TakeSource(f, s))
        return false;
    // If one side is zero both are cleared, leaving an empty rectangle at the source's corner.
    if (s.maskRect.width == 0 || s.maskRect.height == 0)
        s.maskRect = {s.sourceRect.x, s.sourceRect.y, 0, 0};
    return true;
}

// The feathered mask whose edges the distances measure; dithering is left out, since a dithered
// mask has no runs worth measuring.
FRAGMENT FeatheredMaskForDistances(FRAGMENT f) {
    if (!(f->edgeFlags & kFrgEdgeDithered))
        return GetSmoothMask(f);
    // The clone has feathering state of its own, so the fragment's flags and finished result are
    // not disturbed.
    FRAGMENT clone = CreateFragmentIndirect(f);
    if (!clone)
        return nullptr;
    // SetSmoothEdge replaces the notice window, so the current one is remembered and put back.
    QObject *window = NoticeWindow();
    SetSmoothEdge(clone, f->edgeWidth, f->edgeFlags & ~kFrgEdgeDithered, nullptr);
    SetNoticeWindow(window);
    // This waits for the clone's worker, so the clone can be deleted right after.
    FRAGMENT mask = GetSmoothMask(clone);
    DeleteFragment(clone);
    return mask;
}

// An unfeathered rectangle or small circle is measured by formula. Everything else is measured on
// its mask, read with width 0 so that no second blur is laid over the feathered values.
std::unique_ptr<EdgeAccessor> DistanceAccessor(FRAGMENT f) {
    if (f->edgeWidth == 0)
        if (auto own = MakeTypeAccessor(f, 0))
            return own;
    FRAGMENT mask = f->edgeWidth == 0 ? GetSmoothMask(f) : FeatheredMaskForDistances(f);
    if (!mask)
        return nullptr;
    auto accessor = MakeMaskAccessor(mask, 0);
    DeleteFragment(mask);
    return accessor;
}

} // namespace

extern "C" {

// A changed width or flag stops the old worker before the new values are stored. An unchanged
// request starts a new worker only if none is running and the last result does not match. The
// window is replaced in every case, even for an invalid fragment.
int SetSmoothEdge(FRAGMENT f, int width, int flags, QObject *window) {
    SetNoticeWindow(window);
    if (!IsValid(f))
        return 0;
    FeatherState &s = StateOf(f);
    if (width != f->edgeWidth || (flags & kFrgEdgeFlagBits) != f->edgeFlags) {
        s.abort.store(true);
        WaitForWorker(s);
        f->edgeWidth = width;
        f->edgeFlags = flags & kFrgEdgeFlagBits;
    } else if (s.running.load()) {
        return 1;
    } else if (s.source && s.finished.source == s.source.get() && s.finished.width == width &&
               s.finished.flags == (flags & kFrgEdgeFlagBits)) {
        // The result is current: only the notice is due again.
        PostNotice(f);
        return 1;
    }
    try {
        // Width 0 and empty fragments answer 0, although StartWorker posts their notice.
        return StartWorker(f) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int GetSmoothEdgeVal(FRAGMENT f) {
    if (!IsValid(f) || (f->edgeFlags & kFrgEdgeFlat))
        return 0;
    return f->edgeWidth;
}

// A null width reads the edge as it is set. A nonzero one feathers anew with the current flags,
// and zero reads the unblurred source while the stored width stays.
SmoothEdgeAccessor *InitAccessToSmoothedEdge(FRAGMENT f, const int *width) {
    if (!IsValid(f))
        return nullptr;
    try {
        if (width && *width != 0)
            SetSmoothEdge(f, *width, f->edgeFlags, nullptr);
        FeatherState &s = StateOf(f);
        // The state may only be read once the worker has ended, so this call can block for a whole
        // blur.
        WaitForWorker(s);
        auto accessor = std::make_unique<SmoothEdgeAccessor>();
        ShareFragment(f);
        accessor->fragment = f;
        accessor->buffer = s.buffer;
        const bool plain = f->edgeWidth == 0 || (width && *width == 0);
        if (plain && f->type != FRG_EMPTY) {
            if (!EnsureSource(f, s) || !s.source)
                return nullptr;
            accessor->fromBuffer = false;
            accessor->rect = s.sourceRect;
            accessor->source = s.source;
            accessor->sourceOrigin = s.sourceOrigin;
            // The source keeps the coordinates it was taken at. If its corner was at x = 10 and is
            // now at 25, the rectangle and the pixel origin both shift by 15.
            if (s.moved) {
                const POINT origin = FeatherOrigin(f, s, false);
                OffsetVXRect(&accessor->rect, origin.x - s.sourceRect.x, origin.y - s.sourceRect.y);
                accessor->sourceOrigin.x += origin.x - s.sourceRect.x;
                accessor->sourceOrigin.y += origin.y - s.sourceRect.y;
            }
            accessor->reader = s.source->GetReadAccess();
            return accessor.release();
        }
        if (s.maskRect.width == 0 || s.maskRect.height == 0) {
            // There is nothing to blur here, so the accessor gets no reader, and its rows come out
            // as outside.
            accessor->fromBuffer = false;
            accessor->rect = s.sourceRect;
            return accessor.release();
        }
        const int m = Margin(f->edgeWidth, f->edgeFlags);
        // This repeats the rectangle Work fills: with width 40 and no flat flag the margin is 4,
        // so a mask 100 wide gives 108.
        accessor->rect = {int32_t(s.maskRect.x - m), int32_t(s.maskRect.y - m),
                          int32_t(s.maskRect.width + 2 * m), int32_t(s.maskRect.height + 2 * m)};
        if (s.moved) {
            const POINT origin = FeatherOrigin(f, s, true);
            OffsetVXRect(&accessor->rect, origin.x - (s.sourceRect.x - m), origin.y - (s.sourceRect.y - m));
        }
        // A buffer of another size belongs to an earlier width or an unfinished run and cannot be
        // indexed by this rectangle. Dropping it makes the rows read as outside.
        if (!accessor->buffer || accessor->buffer->width != accessor->rect.width ||
            accessor->buffer->height != accessor->rect.height)
            accessor->buffer = nullptr;
        return accessor.release();
    } catch (...) {
        return nullptr;
    }
}

int GetSmoothedEdgeRow(uint8_t *row, int y, int x, int n, SmoothEdgeAccessor *a) {
    if (!row || !a || n < 0)
        return 0;
    const bool inverted = a->fragment->inverted != 0;
    const uint8_t outside = inverted ? 0 : 255;
    std::fill(row, row + n, outside);
    const VXRect &r = a->rect;
    if (y < r.y || y >= int64_t(r.y) + r.height)
        return 1;
    const int64_t from = std::max<int64_t>(x, r.x),
                  to = std::min<int64_t>(int64_t(x) + n, int64_t(r.x) + r.width);
    try {
        const uint8_t *values = nullptr;
        // The picture column of the first value: the buffer starts at the rectangle, the source at
        // its own origin.
        int64_t base = 0;
        if (a->fromBuffer && a->buffer) {
            values = a->buffer->Row(y - r.y);
            base = r.x;
        } else if (a->reader) {
            const int64_t sy = int64_t(y) - a->sourceOrigin.y;
            if (sy < 0 || sy >= a->source->GetH())
                return 1;
            values = a->reader->GetReadRow(int(sy));
            base = a->sourceOrigin.x;
        }
        if (!values)
            return 1;
        for (int64_t px = from; px < to; ++px) {
            const uint8_t v = values[px - base];
            row[px - x] = inverted ? v : uint8_t(255 - v);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int GetDistanceToSmoothedEdges(const VXEdgeDistances *out, int y, int x, int n, SmoothEdgeAccessor *a) {
    if (!a)
        return 0;
    try {
        // Built on the first call from the fragment as it is then, and kept for the accessor's
        // life.
        if (!a->distances)
            a->distances = DistanceAccessor(a->fragment);
        return a->distances ? GetDistanceToEdges(out, y, x, n, a->distances.get()) : 0;
    } catch (...) {
        return 0;
    }
}

void FreeAccessToSmoothedEdge(SmoothEdgeAccessor *a) {
    delete a;
}

// The caller owns the returned reference and drops it with DeleteFragment. Null also comes back
// when the worker left no result.
FRAGMENT GetSmoothMask(FRAGMENT f) {
    if (!IsValid(f) || f->type == FRG_EMPTY)
        return nullptr;
    try {
        const platform::WaitCursor waitCursor;
        FeatherState &s = StateOf(f);
        WaitForWorker(s);
        FRAGMENT mask = nullptr;
        if (f->edgeWidth == 0 || s.maskRect.width == 0 || s.maskRect.height == 0) {
            if (f->type == FRG_MASK) {
                // An unfeathered mask is its own smooth mask, so the same fragment is handed out
                // with one more reference.
                ShareFragment(f);
                return f;
            }
            if (!EnsureSource(f, s) || !s.source)
                return nullptr;
            POINT corner = s.sourceOrigin;
            if (s.moved) {
                const POINT origin = FeatherOrigin(f, s, false);
                corner.x += origin.x - s.sourceRect.x;
                corner.y += origin.y - s.sourceRect.y;
            }
            mask = CreateMaskUsingWA(s.source.get(), corner.x, corner.y);
        } else if (s.result) {
            const int m = Margin(f->edgeWidth, f->edgeFlags);
            const POINT corner =
                s.moved ? FeatherOrigin(f, s, true) : POINT{s.sourceRect.x - m, s.sourceRect.y - m};
            mask = CreateMaskUsingWA(s.result.get(), corner.x, corner.y);
        }
        if (mask)
            mask->inverted = f->inverted;
        return mask;
    } catch (...) {
        return nullptr;
    }
}

int TerminateEdgeSmoothing(FRAGMENT f) {
    if (!IsValid(f))
        return 0;
    // The source goes too, so the next request takes a fresh one and blurs again even at the same
    // width.
    ResetFeathering(f);
    return 1;
}

} // extern "C"
