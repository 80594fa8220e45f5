/*
 * Stretches the whole source onto a quadrilateral given by four corner points. Warp sizes the
 * result to the corners' bounding box and shifts the points so that the first one is the origin.
 * WarpMap then solves the bilinear map backwards for each output pixel, and WarpPixels blends the
 * four source pixels around the position found. Output pixels without a source position stay as
 * created.
 */
#include <algorithm>
#include <cmath>

#include "../resample_rows.h"
#include "lacewyn/picture/transform.h"
#include "lacewyn/picture/wa_create.h"
#include "pixel_kinds.h"

namespace lacewyn {

using namespace transform_detail;

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

// The bilinear map of source (s, t) onto the quadrilateral, solved backwards per output point.
struct WarpMap {
    double W, H;
    double B, v, u, w, a, c, k, q;

    // The forward map is X = s·B + t·u + s·t·a and Y = s·v + t·w + s·t·c, with p[0] and p[1] taken
    // as 0. The corners run (0, 0), (W, 0), (W, H), (0, H); at (W, H) the terms add up to p[4] and
    // p[5].
    WarpMap(const int p[8], int width, int height) : W(width), H(height) {
        B = p[2] / W;
        v = p[3] / W;
        u = p[6] / H;
        w = p[7] / H;
        a = (p[4] - p[2] - p[6]) / (W * H);
        c = (p[5] - p[3] - p[7]) / (W * H);
        k = w * B - u * v;
        q = c * B - a * v;
    }

    // A parallelogram makes a and c 0 and so q as well; the quadratic formula would then divide by
    // 0.
    bool Linear() const { return std::fabs(q) <= kEpsilon; }

    // t for a given s, or false when its denominator is 0.
    bool TOf(double Y, double s, double *t) const {
        const double d = s * c + w;
        if (d == 0)
            return false;
        *t = (Y - s * v) / d;
        return true;
    }

    bool Solve(double X, double Y, double *s, double *t) const {
        if (Linear()) {
            const double d = Y * a - X * c + k;
            if (d == 0)
                return false;
            *s = (X * w - Y * u) / d;
            return TOf(Y, *s, t);
        }
        // Putting t from TOf into the equation for X leaves q·s² + g·s + (Y·u - X·w) = 0. A
        // negative discriminant means no source point reaches (X, Y).
        const double g = Y * a + k - X * c;
        const double disc = g * g - 4 * q * (Y * u - X * w);
        if (disc < 0)
            return false;
        const double root = std::sqrt(disc);
        // The first root that gives s and t in range wins. Rejected roots may have written t
        // already, so t counts only when Solve returns true.
        for (const double candidate : {(root - g) / (2 * q), (-g - root) / (2 * q)}) {
            const double whole = std::trunc(candidate);
            if (whole < 0 || whole > W - 1 || !TOf(Y, candidate, t) || *t < 0 || *t >= H)
                continue;
            *s = candidate;
            return true;
        }
        return false;
    }
};

// Sixteenths of a source position, or false when it falls outside (checked for the linear
// solution only; the quadratic one is in range already).
bool Sixteenths(double value, int size, int64_t *out) {
    // Written as a negated range test so that NaN is refused too, before the cast to an integer.
    if (!(value > -9e18 && value < 9e18))
        return false;
    *out = static_cast<int64_t>(value * 16);
    // 2.75 gives 44, which is pixel 2 with fraction 12.
    return *out >= 0 && (*out >> 4) < size;
}

template <typename Kind>
void WarpPixels(SourceRows &rows, int w, int h, const WarpMap &map, int minX, int minY,
                KvWA2000::ReadWA::Access &out, int outWidth, int outHeight) {
    for (int i = 0; i < outHeight; ++i) {
        unsigned char *dst = out.GetWriteRow(i);
        if (!dst)
            continue;
        for (int j = 0; j < outWidth; ++j) {
            double s = 0, t = 0;
            int64_t s16 = 0, t16 = 0;
            if (!map.Solve(minX + j, minY + i, &s, &t) || !Sixteenths(s, w, &s16) || !Sixteenths(t, h, &t16))
                continue;
            const int x0 = static_cast<int>(s16 >> 4);
            const int y0 = static_cast<int>(t16 >> 4);
            // The last column and row act as their own neighbours, so no read goes past the
            // source.
            const int x1 = x0 == w - 1 ? x0 : x0 + 1;
            const int y1 = y0 == h - 1 ? y0 : y0 + 1;
            const unsigned char *row0 = rows.Row(y0);
            const unsigned char *row1 = rows.Row(y1);
            if (!row0 || !row1)
                continue;
            Blend<Kind>(Kind::At(row0, x0), Kind::At(row0, x1), Kind::At(row1, x0), Kind::At(row1, x1),
                        WeightsOf(int(s16 & 15), int(t16 & 15)), Kind::At(dst, j));
        }
    }
}

} // namespace

// Palette types are refused because indexes can't be blended. The rectangle is only tested for
// being empty.
int Transform::Warp(int points[8]) {
    if (!source_)
        return 0;
    const RECT r = EffectiveRect();
    const int type = source_->GetType();
    if (r.right <= r.left || r.bottom <= r.top || IsPaletteType(type) || BitsOf(type) == 0)
        return 0;
    int minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, points[2 * k]);
        maxX = std::max(maxX, points[2 * k]);
        minY = std::min(minY, points[2 * k + 1]);
        maxY = std::max(maxY, points[2 * k + 1]);
    }
    ReplaceResult(nullptr);
    ReplaceResult(NewWorkArea(type, maxX - minX, maxY - minY, nullptr));
    if (!result_)
        return 0;
    const int x0 = points[0];
    const int y0 = points[1];
    // This changes the caller's array. The limits were taken before the shift, hence minX - x0
    // below: with x0 = 10 and minX = 4, output column 0 stands for X = -6.
    for (int k = 0; k < 4; ++k) {
        points[2 * k] -= x0;
        points[2 * k + 1] -= y0;
    }
    const WarpMap map(points, source_->GetW(), source_->GetH());
    SourceRows rows(*source_);
    auto out = result_->GetAccess();
    WithSampleKind(type, [&](auto kind) {
        WarpPixels<decltype(kind)>(rows, source_->GetW(), source_->GetH(), map, minX - x0, minY - y0, *out,
                                   maxX - minX, maxY - minY);
    });
    return 1;
}

} // namespace lacewyn
