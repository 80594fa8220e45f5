/*
 * Makes the feathered edge of a fragment on a background thread and posts a notice when it is
 * done. StartWorker first takes a gray source on the calling thread, either borrowing a mask's
 * work area or drawing the shape into a new one. The worker then lays that source into a buffer
 * widened by the margin, blurs, dithers or flattens it there, and copies the part around the
 * source rectangle into the result. Job carries the width and flags by value, while the rest
 * passes through FeatherState, which callers may touch only after joining. The abort flag is
 * polled between stages and during dithering.
 */
#include "feather_worker.h"

#include "complex_mask.h"
#include "deriche_blur.h"
#include "mask_rows.h"
#include "type_ops.h"

#include <kvfrg/smooth_edge_event.h>
#include <platform/win32/crt_random.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

using KvWA2000::Ptr;
using KvWA2000::WA;

namespace kvfrg {

namespace {

// Read and written on the GUI thread only; the worker asks the GUI thread to post.
QPointer<QObject> gNoticeWindow;

// The Ptr holds a reference of its own, so the one that came with the new object is released.
Ptr<WA> Adopt(WA *wa) {
    Ptr<WA> held(wa);
    if (wa)
        wa->Release();
    return held;
}

void PostFromGuiThread(FRAGMENT f) {
    // The pointer clears itself when the window is destroyed, and the notice is then dropped. The
    // event queue owns the posted event.
    if (QObject *window = gNoticeWindow.data())
        QCoreApplication::postEvent(window, new SmoothEdgeEvent(f));
}

// Numbers for dithering repeat from run to run.
class Dither {
public:
    // The low eight bits, 0 to 255, the same range as a pixel.
    int Next() { return random_.Next() & 0xFF; }

private:
    platform::win32::CrtRandom random_;
};

struct Job {
    // Used only to name the fragment in the notice; the worker reads its pixels from the state.
    FRAGMENT fragment;
    FeatherState *state;
    int width;
    int flags;
};

bool Aborted(const FeatherState &s) {
    // Relaxed order is enough, since the flag only asks the worker to stop; the join is what
    // orders the data.
    return s.abort.load(std::memory_order_relaxed);
}

// The columns [first, last) of 0..n-1 whose x + offset lies in 0..limit-1.
std::pair<int, int> Overlap(int n, int64_t offset, int limit) {
    // With n = 10, offset = -3 and limit = 5 the columns are 3 to 7, returned as {3, 8}. Without
    // an overlap both ends are equal.
    const int64_t first = std::clamp<int64_t>(-offset, 0, n),
                  last = std::clamp<int64_t>(limit - offset, 0, n);
    return {int(first), int(std::max(first, last))};
}

// Fills the buffer over r: zero outside the mask rectangle, source pixels inside. Every byte of
// every row is written once, the padding up to the stride included.
bool FillBuffer(FeatherState &s, const VXRect &r, FeatherBuffer &b) {
    const std::size_t stride = std::size_t(b.stride);
    if (s.source->GetType() != WA_GRAY) {
        // Only gray sources can be feathered. The buffer is still cleared, because Work keeps it
        // whatever the answer.
        std::fill_n(b.bytes.get(), stride * b.height, uint8_t(0));
        return false;
    }
    auto access = s.source->GetReadAccess();
    const int sw = s.source->GetW(), sh = s.source->GetH();
    // The columns of the mask's left edge in the source and in the buffer. With a margin of 4, a
    // mask at x = 20 and a source starting there, they are 0 and 4.
    const int64_t sx0 = int64_t(s.maskRect.x) - s.sourceOrigin.x, bx0 = int64_t(s.maskRect.x) - r.x;
    const auto [first, last] = Overlap(s.maskRect.width, sx0, sw);
    for (int y = 0; y < b.height; ++y) {
        uint8_t *to = b.Row(y);
        const int64_t my = int64_t(r.y) + y - s.maskRect.y, sy = int64_t(r.y) + y - s.sourceOrigin.y;
        if (my < 0 || my >= s.maskRect.height || sy < 0 || sy >= sh || first == last) {
            std::fill_n(to, stride, uint8_t(0));
            continue;
        }
        const uint8_t *from = access->GetReadRow(int(sy));
        std::fill(to, to + bx0 + first, uint8_t(0));
        std::copy(from + sx0 + first, from + sx0 + last, to + bx0 + first);
        std::fill(to + bx0 + last, to + stride, uint8_t(0));
    }
    return true;
}

// Works in place in one of four ways, by the flat and dithered flags. A false answer means that
// the buffer is half done and must not reach the result.
bool Finish(const Job &job, FeatherBuffer &b) {
    FeatherState &s = *job.state;
    const bool blurred = !(job.flags & kFrgEdgeFlat);
    if (blurred && !DericheBlur(b.bytes.get(), b.width, b.height, b.stride, job.width, s.abort))
        return false;
    if (job.flags & kFrgEdgeDithered) {
        Dither dither;
        const int flat = std::clamp(job.width / 10, 0, 255);
        for (int y = 0; y < b.height; ++y) {
            uint8_t *row = b.Row(y);
            for (int x = 0; x < b.width; ++x) {
                uint8_t &p = row[x];
                if (blurred) {
                    if (p != 0 && p != 255)
                        p = p >= dither.Next() ? 255 : 0;
                } else if (p != 0) {
                    // Width 100 gives flat = 10, so a set pixel is cleared for 11 of 256 numbers.
                    // Below width 10, flat is 0 and every set pixel becomes 255.
                    p = flat != 0 && flat >= dither.Next() ? 0 : 255;
                }
            }
            if (Aborted(s))
                return false;
        }
    } else if (!blurred) {
        // The flat value; widths of 2560 and more stay at the lowest selection instead of wrapping.
        const uint8_t flat = uint8_t(255 - std::clamp(job.width / 10, 0, 255));
        uint8_t *bytes = b.bytes.get();
        // Only pixels at 255 take the flat value, 245 for width 100; partial ones drop to 0. The
        // padding is zero and stays so.
        std::transform(bytes, bytes + std::size_t(b.stride) * b.height, bytes,
                       [flat](uint8_t p) { return p == 255 ? flat : uint8_t(0); });
    }
    return true;
}

// The buffer covers the mask rectangle and the result covers the source rectangle, each with the
// margin. They can differ, so the overlap is copied and the rest of the result is zeroed.
void CopyToResult(const Job &job, const VXRect &r, const FeatherBuffer &b) {
    FeatherState &s = *job.state;
    const int m = Margin(job.width, job.flags);
    const VXRect out{s.sourceRect.x - m, s.sourceRect.y - m, s.sourceRect.width + 2 * m,
                     s.sourceRect.height + 2 * m};
    if (s.result && (s.result->GetW() != out.width || s.result->GetH() != out.height))
        s.result = nullptr;
    if (!s.result)
        s.result = Adopt(new WA(WA_GRAY, std::max(out.width, 1), std::max(out.height, 1), nullptr, true));
    auto access = s.result->GetAccess();
    const int rw = s.result->GetW(), rh = s.result->GetH();
    const int64_t bx0 = int64_t(out.x) - r.x;
    const auto [first, last] = Overlap(rw, bx0, b.width);
    for (int y = 0; y < rh; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        const int64_t by = int64_t(out.y) + y - r.y;
        if (by < 0 || by >= b.height) {
            std::fill(row, row + rw, uint8_t(0));
            continue;
        }
        const uint8_t *from = b.Row(int(by));
        std::fill(row, row + first, uint8_t(0));
        std::copy(from + bx0 + first, from + bx0 + last, row + first);
        std::fill(row + last, row + rw, uint8_t(0));
    }
}

bool Work(const Job &job) {
    FeatherState &s = *job.state;
    const int m = Margin(job.width, job.flags);
    // Computed in 64 bits so that a large margin cannot overflow before the size check.
    const int64_t w = int64_t(s.maskRect.width) + 2 * int64_t(m),
                  h = int64_t(s.maskRect.height) + 2 * int64_t(m);
    // Rows are rounded up to a multiple of 4 bytes: 101 becomes 104.
    const int64_t stride = (w + 3) / 4 * 4;
    // Sizes that do not fit end the worker without a result.
    if (w <= 0 || h <= 0 || w > INT32_MAX - 3 || h > INT32_MAX || stride * h > int64_t(1) << 40)
        return false;
    const VXRect r{int32_t(s.maskRect.x - int64_t(m)), int32_t(s.maskRect.y - int64_t(m)), int32_t(w),
                   int32_t(h)};
    if (Aborted(s))
        return false;
    const std::size_t size = std::size_t(stride * h);
    std::shared_ptr<FeatherBuffer> buffer = s.buffer;
    // The state and this local pointer make two references; a third belongs to an accessor still
    // reading, so its bytes must not change. A larger buffer is reused with the new size and
    // stride.
    if (!buffer || buffer.use_count() > 2 || buffer->capacity < size) {
        buffer = std::make_shared<FeatherBuffer>();
        buffer->bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
        buffer->capacity = size;
    }
    FeatherBuffer &b = *buffer;
    b.width = int(w);
    b.height = int(h);
    b.stride = int(stride);
    // A new buffer is kept once every byte of it is written.
    const bool filled = FillBuffer(s, r, b);
    s.buffer = std::move(buffer);
    // An abort at any of these points leaves the earlier result as it was, though the buffer has
    // already changed.
    if (!filled || Aborted(s) || !Finish(job, b) || Aborted(s))
        return false;
    CopyToResult(job, r, b);
    return true;
}

void RunWorker(Job job) {
    FeatherState &s = *job.state;
    const bool empty = s.maskRect.width == 0 || s.maskRect.height == 0;
    bool notify = empty;
    // Cleared before the work, so a run that stops early cannot pass for a current result in
    // SetSmoothEdge.
    s.finished = {};
    if (!empty && s.source && job.width != 0) {
        try {
            notify = Work(job);
        } catch (...) {
            // An exception leaving the thread function would end the process, so a failure only
            // means that no notice is sent.
            notify = false;
        }
        if (notify)
            s.finished = {s.source.get(), job.width, job.flags};
    }
    if (notify)
        PostNotice(job.fragment);
    // Cleared last: a caller that reads false can then rely on finished and source as this run
    // left them.
    s.running.store(false);
}

bool TakeMaskSource(FeatherState &s, FRAGMENT mask, const VXRect &bound) {
    auto *m = As<MaskRecord>(mask);
    // A work area exactly as large as the bound is borrowed without copying. Otherwise the answer
    // is false and the caller draws the mask into a fresh one.
    if (m->wa->GetW() == bound.width && m->wa->GetH() == bound.height) {
        s.source = m->wa;
        GetMaskRect(mask, &s.sourceRect);
        s.maskRect = bound;
        s.sourceOrigin = {m->x, m->y};
        s.inPlace = true;
        return true;
    }
    s.inPlace = false;
    return false;
}

bool DrawnSource(FeatherState &s, FRAGMENT f, const VXRect &bound, int code) {
    FRAGMENT mask = CreateEmptyMask(&bound);
    if (!mask)
        return false;
    const int saved = f->inverted;
    // The source is the shape itself; the inverted flag is applied by the readers.
    f->inverted = 0;
    const bool done = PutFragmentToMask(mask, f, code) != 0;
    f->inverted = saved;
    if (done) {
        // The source holds its own reference to the work area, which outlives the temporary mask
        // deleted below.
        s.source = As<MaskRecord>(mask)->wa;
        s.sourceRect = s.maskRect = bound;
        s.sourceOrigin = {bound.x, bound.y};
    }
    DeleteFragment(mask);
    return done;
}

} // namespace

void SetNoticeWindow(QObject *window) {
    gNoticeWindow = window;
}

QObject *NoticeWindow() {
    return gNoticeWindow.data();
}

// Callable from either thread. Without an application there is no event loop, and the notice is
// dropped.
void PostNotice(FRAGMENT f) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        PostFromGuiThread(f);
    else
        QMetaObject::invokeMethod(
            app, [f] { PostFromGuiThread(f); }, Qt::QueuedConnection);
}

bool TakeSource(FRAGMENT f, FeatherState &s) {
    // The coordinates taken below are current, so earlier moves no longer count.
    s.moved = false;
    s.inPlace = false;
    VXRect bound{};
    if (f->type == FRG_EMPTY || !FragmentBound(f, &bound))
        return false;
    switch (f->type) {
    case FRG_COMPLEX: {
        FRAGMENT cache = CombinedMask(f);
        if (!cache)
            return false;
        s.source = As<MaskRecord>(cache)->wa;
        s.sourceRect = bound;
        GetMaskRect(cache, &s.maskRect);
        s.sourceOrigin = {s.maskRect.x, s.maskRect.y};
        // The combined mask can start at another corner than the bound; only equal corners count
        // as in place.
        s.inPlace = s.sourceRect.x == s.maskRect.x && s.sourceRect.y == s.maskRect.y;
        return true;
    }
    case FRG_MASK:
        return TakeMaskSource(s, f, bound) || DrawnSource(s, f, bound, kBitOpCopy);
    case FRG_TEXT:
        if (FRAGMENT cache = As<TextRecord>(f)->cache) {
            // Text with a cached mask is placed by the mask's bound, not by its own.
            VXRect cacheBound{};
            if (!FragmentBound(cache, &cacheBound))
                return false;
            return TakeMaskSource(s, cache, cacheBound) || DrawnSource(s, cache, cacheBound, kBitOpCopy);
        }
        return DrawnSource(s, f, bound, kBitOpUnion);
    default:
        return DrawnSource(s, f, bound, kBitOpUnion);
    }
}

// The source is taken here, before the thread starts, because drawing reads and briefly changes
// the fragment. The answer tells whether a worker was started, not whether it will succeed.
bool StartWorker(FRAGMENT f) {
    FeatherState &s = StateOf(f);
    if (f->type == FRG_EMPTY || f->edgeWidth == 0) {
        // Nothing needs blurring, so the notice goes out at once, without a worker.
        PostNotice(f);
        return false;
    }
    if (!s.running.load() && !s.source) {
        if (!TakeSource(f, s))
            s.source = nullptr;
        if (s.maskRect.width == 0 || s.maskRect.height == 0)
            s.maskRect = {s.sourceRect.x, s.sourceRect.y, 0, 0};
    }
    // The old thread must be joined before a new one is assigned over it, or the program
    // terminates. It must also end before abort is cleared, or it would miss the request.
    WaitForWorker(s);
    s.abort.store(false);
    // Set before the thread exists; set afterwards, it could overwrite the false stored by a
    // worker that had already finished.
    s.running.store(true);
    try {
        s.worker = std::thread(RunWorker, Job{f, &s, f->edgeWidth, f->edgeFlags});
    } catch (...) {
        s.running.store(false);
        return false;
    }
    return true;
}

} // namespace kvfrg
