/*
 * Enlarges a picture by doubling it in both directions until it covers the destination, then
 * box-reducing the last doubled picture to the exact size. When the doublings land exactly on the
 * destination size, the last pass writes into dst and no reduction follows. Each pass reads the
 * picture made by the pass before, and only that one is kept. A single ScaledProgress runs through
 * all passes and the reduction, so the caller sees one count rising by the destination height.
 */
#include "lacewyn/picture/resample.h"

#include <lacewyn/picture/doubling_rows.h>

#include <vector>

namespace lacewyn {

namespace {

// L(1) = 1, L(a) = ceil(log2 a) for a >= 2.
int DoublingPassesFor(int64_t ratio) {
    // Starting at 1 means even an unchanged size is doubled once. A ratio of 3 gives 2 passes,
    // since 2 is too small and 4 covers it; a ratio of 5 gives 3.
    int passes = 1;
    while ((int64_t{1} << passes) < ratio)
        ++passes;
    return passes;
}

// The caller's counter and callback, raised by dstH in total over `units` of work.
class ScaledProgress {
public:
    ScaledProgress(const ResampleProgress &callback, int *counter, int *range, int *cancelled, int dstH,
                   int64_t units)
        : m_callback(callback), m_counter(counter ? counter : &m_ownCounter), m_range(range),
          m_cancelled(cancelled), m_dstH(dstH), m_units(units) {}

    // One unit done; false when the callback stops the work.
    bool UnitDone() {
        ++m_done;
        // Going from 100 to 300 rows takes 2 passes and 200 + 400 + 300 = 900 units, so every
        // third unit raises the counter by one. The last unit brings the total to exactly m_dstH.
        const int target = static_cast<int>(m_done * m_dstH / m_units);
        while (m_raised < target) {
            ++m_raised;
            ++*m_counter;
            if (m_callback && !m_callback(*m_counter, m_range ? *m_range : 0)) {
                if (m_cancelled)
                    *m_cancelled = 1;
                return false;
            }
        }
        return true;
    }

private:
    const ResampleProgress &m_callback;
    int m_ownCounter = 0;
    int *m_counter;
    int *m_range;
    int *m_cancelled;
    int m_dstH;
    int64_t m_units;
    int64_t m_done = 0;
    int m_raised = 0;
};

// One pass: the source doubled in both directions into `target` (twice its width and height).
bool DoublingPass(const KvWA2000::ReadWA &source, KvWA2000::ReadWriteWA &target, ScaledProgress &progress) {
    HZoom rows(std::make_unique<VZoom>(std::make_unique<WAImage>(source)));
    const bool wide = target.GetType() == 32 || target.GetType() == 64;
    const size_t samples = static_cast<size_t>(rows.Width()) * rows.BytesPerPixel();
    std::vector<uint8_t> row(samples + rows.BytesPerPixel());
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = target.GetAccess();
    for (int y = 0; y < target.GetH(); ++y) {
        uint8_t *to = out->GetWriteRow(y);
        // A row that cannot be had fails the pass without setting the cancelled flag, unlike a
        // stop by the callback.
        if (!to || !rows.NextRow(row.data()))
            return false;
        if (wide) {
            // 16-bit samples hold the doubled byte high and 0 low.
            for (size_t i = 0; i < samples; ++i) {
                to[2 * i] = 0;
                to[2 * i + 1] = row[i];
            }
        } else {
            std::copy_n(row.data(), samples, to);
        }
        if (!progress.UnitDone())
            return false;
    }
    return true;
}

} // namespace

int ResampleDoubling(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src,
                     const ResampleProgress &callback, int *counter, int *range, int *cancelled) {
    if (!dst || !src || dst->GetType() != src->GetType())
        return 0;
    const int type = src->GetType();
    if (type != 8 && type != 16 && type != 32 && type != 64)
        return 0;
    const int64_t srcW = src->GetW(), srcH = src->GetH(), dstW = dst->GetW(), dstH = dst->GetH();
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return 0;
    // Ratios are rounded up and the more demanding direction decides for both: 100 × 100 to 300 ×
    // 150 has ratios 3 and 2, takes 2 passes, and reduces 400 × 400.
    const int passes =
        std::max(DoublingPassesFor((dstW + srcW - 1) / srcW), DoublingPassesFor((dstH + srcH - 1) / srcH));
    // The pass count is tested first to keep the shifts within 64 bits; the 2^30 limit then lets
    // every intermediate size be cast to int.
    if (passes > 30 || (srcW << passes) > (int64_t{1} << 30) || (srcH << passes) > (int64_t{1} << 30))
        return 0;
    const bool exact = (srcW << passes) == dstW && (srcH << passes) == dstH;
    // Work units: the rows of every pass, then the reduction's rows.
    int64_t units = exact ? 0 : dstH;
    for (int t = 1; t <= passes; ++t)
        units += srcH << t;
    ScaledProgress progress(callback, counter, range, cancelled, static_cast<int>(dstH), units);

    OwnedWorkArea previous;
    for (int t = 1; t <= passes; ++t) {
        const KvWA2000::ReadWA &source = previous ? *previous : *src;
        if (t == passes && exact)
            return DoublingPass(source, *dst, progress) ? 1 : 0;
        OwnedWorkArea next =
            NewWorkArea(type, static_cast<int>(srcW << t), static_cast<int>(srcH << t), nullptr);
        if (!next || !DoublingPass(source, *next, progress))
            return 0;
        // This frees the picture that source refers to, so source must not be used past this
        // point.
        previous = std::move(next);
    }
    int reducedRows = 0;
    // UnitDone already raises the caller's counter and sets its cancelled flag, so the reduction
    // gets a throwaway counter and neither range nor flag.
    const ResampleProgress reduction = [&progress](int, int) { return progress.UnitDone() ? 1 : 0; };
    return ResampleBoxReduce(dst, previous.get(), reduction, &reducedRows, nullptr, nullptr);
}

} // namespace lacewyn
