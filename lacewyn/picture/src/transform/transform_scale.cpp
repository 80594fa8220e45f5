/*
 * Resizes the source rectangle to the requested size, mirroring an axis whose size is negative.
 * Scale makes the result and then fills it row by row, mapping each output row and column back to
 * a source position by integer arithmetic. Palette pictures take the nearest index, while grey and
 * colour pictures blend four neighbours with weights in sixteenths.
 */
#include <cstdlib>

#include "lacewyn/picture/transform.h"
#include "lacewyn/picture/wa_create.h"
#include "pixel_kinds.h"

namespace lacewyn {

using namespace transform_detail;

namespace {

struct ScaleJob {
    const KvWA2000::ReadWA &source;
    RECT r;
    int outWidth;  // |width|
    int outHeight; // |height|
    bool mirrorX;
    bool mirrorY;
};

// f of output row i: i × rh counted from the other end when mirrored (64 bits: rw × 16 × j and the
// like overflow 32 bits on large pictures).
int64_t RowPosition(const ScaleJob &job, int i) {
    // Dividing by outHeight is left to the caller, so the bilinear path can multiply by 16 first
    // and keep the fraction.
    return int64_t(job.mirrorY ? job.outHeight - 1 - i : i) * (job.r.bottom - job.r.top);
}

int64_t ColumnPosition(const ScaleJob &job, int j) {
    return int64_t(job.mirrorX ? job.outWidth - 1 - j : j) * (job.r.right - job.r.left);
}

template <typename Kind>
void ScaleRowBilinear(const ScaleJob &job, int i, const KvWA2000::ReadWA::Access &read,
                      const KvWA2000::ReadWA::Access &read1, unsigned char *dst) {
    // Position in sixteenths: with 100 source rows, 40 output rows and i = 3 it is 4800 / 40 =
    // 120, so row 7 with fraction 8, halfway to row 8.
    const int64_t p = RowPosition(job, i) * 16 / job.outHeight;
    const int y0 = job.r.top + static_cast<int>(p >> 4);
    int fy = static_cast<int>(p & 15);
    int y1 = y0 + 1;
    // Past the last row of the rectangle both rows are the same, so nothing outside it is blended
    // in.
    if (y1 >= job.r.bottom)
        y1 = y0, fy = 0;
    // Two accesses, so both rows stay valid even across a band boundary.
    const unsigned char *row0 = read.GetReadRow(y0);
    const unsigned char *row1 = read1.GetReadRow(y1);
    if (!row0 || !row1)
        return;
    for (int j = 0; j < job.outWidth; ++j) {
        const int64_t q = ColumnPosition(job, j) * 16 / job.outWidth;
        const int x0 = job.r.left + static_cast<int>(q >> 4);
        int x1 = x0 + 1;
        int fx = static_cast<int>(q & 15);
        if (x1 >= job.r.right)
            x1 = x0, fx = 15;
        Blend<Kind>(Kind::At(row0, x0), Kind::At(row0, x1), Kind::At(row1, x0), Kind::At(row1, x1),
                    WeightsOf(fx, fy), Kind::At(dst, j));
    }
}

// The quotient stays below the rectangle's size, so no clamping is needed: 10 columns scaled to 4
// read columns 0, 2, 5 and 7, or 7, 5, 2 and 0 when mirrored.
void ScaleRowNearest(const ScaleJob &job, int i, int bits, const KvWA2000::ReadWA::Access &read,
                     unsigned char *dst) {
    const unsigned char *src =
        read.GetReadRow(job.r.top + static_cast<int>(RowPosition(job, i) / job.outHeight));
    if (!src)
        return;
    for (int j = 0; j < job.outWidth; ++j)
        PutIndex(dst, j, bits,
                 GetIndex(src, job.r.left + static_cast<int>(ColumnPosition(job, j) / job.outWidth), bits));
}

} // namespace

int Transform::Scale(int width, int height, RowProgressCounter *progress) {
    if (!source_ || width == 0 || height == 0)
        return 0;
    const int type = source_->GetType();
    const int bits = BitsOf(type);
    const RECT r = EffectiveRect();
    if (bits == 0 || r.right <= r.left || r.bottom <= r.top)
        return 0;
    ReplaceResult(nullptr);
    // A negative size never matches, so mirroring at the same size still goes through the row
    // loop.
    if (width == source_->GetW() && height == source_->GetH()) {
        ReplaceResult(NewWorkArea(*source_));
        return result_ ? 1 : 0;
    }
    const ScaleJob job{*source_, r, std::abs(width), std::abs(height), width < 0, height < 0};
    const auto palette = PaletteOf(*source_);
    ReplaceResult(IsPaletteType(type) ? NewWorkArea(type, job.outWidth, job.outHeight, palette.data())
                                      : NewWorkArea(type, job.outWidth, job.outHeight, nullptr));
    if (!result_)
        return 0;
    auto read = source_->GetReadAccess();
    auto read1 = source_->GetReadAccess();
    auto out = result_->GetAccess();
    for (int i = 0; i < job.outHeight; ++i) {
        unsigned char *dst = out->GetWriteRow(i);
        if (!dst)
            continue;
        if (IsPaletteType(type))
            ScaleRowNearest(job, i, bits, *read, dst);
        else
            WithSampleKind(type,
                           [&](auto kind) { ScaleRowBilinear<decltype(kind)>(job, i, *read, *read1, dst); });
        // A stop returns 0 but leaves the partly filled picture in result_.
        if (progress && !progress->RowDone())
            return 0;
    }
    return 1;
}

} // namespace lacewyn
