#include <cmath>
#include <cstring>

#include "../resample_rows.h"
#include "lacewyn/picture/transform.h"
#include "lacewyn/picture/wa_create.h"
#include "pixel_kinds.h"

using namespace transform_detail;

namespace {

constexpr double kPi = 3.141592653589793;

struct Angle {
    double cosine = 1;
    double sine = 0;
    bool quarterTurn = false; // exact multiple of 90 degrees
};

Angle AngleOf(double angle, bool inRadians) {
    if (inRadians)
        return {std::cos(angle), std::sin(angle), false};
    const double rest = angle - 360.0 * std::trunc(angle / 360.0);
    if (rest == std::floor(rest) && std::fmod(rest, 90.0) == 0) {
        switch (static_cast<int>(rest)) {
        case 0:
            return {1, 0, true};
        case 180:
        case -180:
            return {-1, 0, true};
        case 90:
        case -270:
            return {0, 1, true};
        default:
            return {0, -1, true};
        }
    }
    const double radians = rest * kPi / 180;
    return {std::cos(radians), std::sin(radians), false};
}

// Where output pixel (j, i) comes from: the point (minX + j, minY + i) turned back.
struct Mapping {
    int64_t c;
    int64_t s;
    int minX;
    int minY;
};

enum class EdgeMode { Plain, Ring, Fade };

struct Job {
    SourceRows &rows;
    int width;  // source
    int height; // source
    KvWA2000::ReadWA::Access &out;
    int outWidth;
    int outHeight;
    RowProgressCounter *progress;
};

// Runs fillRow for every output row that can be had; false when the progress stopped the work.
template <typename FillRow> bool ForEachRow(Job &job, FillRow fillRow) {
    for (int i = 0; i < job.outHeight; ++i) {
        unsigned char *dst = job.out.GetWriteRow(i);
        if (!dst)
            continue;
        fillRow(i, dst);
        if (job.progress && !job.progress->RowDone())
            return false;
    }
    return true;
}

template <typename Kind>
bool RotateBilinear(Job &job, const Mapping &m, EdgeMode mode, bool fillBackground, COLORREF colour) {
    using Sample = typename Kind::Sample;
    const auto background = BackgroundSamples<Kind>(colour);
    const int w = job.width;
    const int h = job.height;
    auto pixel = [&](int64_t x, int64_t y) -> const Sample * {
        if (x < 0 || x >= w || y < 0 || y >= h)
            return nullptr;
        const unsigned char *row = job.rows.Row(static_cast<int>(y));
        return row ? Kind::At(row, static_cast<int>(x)) : nullptr;
    };
    return ForEachRow(job, [&](int i, unsigned char *dst) {
        const int64_t y = m.minY + i;
        for (int j = 0; j < job.outWidth; ++j) {
            const int64_t x = m.minX + j;
            const int64_t sx16 = (x * m.c + y * m.s) / 4096;
            const int64_t sy16 = (y * m.c - x * m.s) / 4096;
            int64_t x0 = sx16 >> 4;
            int64_t y0 = sy16 >> 4;
            int fx = static_cast<int>(sx16 & 15);
            int fy = static_cast<int>(sy16 & 15);
            Sample *out = Kind::At(dst, j);
            const bool plainInside = x0 >= 0 && x0 < w && y0 >= 0 && y0 < h;
            const bool ringInside = x0 >= -1 && x0 < w && y0 >= -1 && y0 < h;
            if (mode == EdgeMode::Plain ? !plainInside : !ringInside) {
                if (mode != EdgeMode::Ring)
                    continue; // new work areas are black
                const Sample *edge = nullptr;
                if (!fillBackground)
                    edge = pixel(x0 == -1 ? 0 : x0 == w ? w - 1 : x0, y0 == -1 ? 0 : y0 == h ? h - 1 : y0);
                for (int c = 0; c < Kind::kChannels; ++c)
                    out[c] = edge ? edge[c] : background[c];
                continue;
            }
            int64_t x1 = x0 + 1;
            int64_t y1 = y0 + 1;
            if (mode != EdgeMode::Fade) {
                if (x0 == -1)
                    x0 = x1 = 0;
                else if (x0 == w - 1)
                    x1 = x0, fx = 15;
                if (y0 == -1)
                    y0 = y1 = 0;
                else if (y0 == h - 1)
                    y1 = y0, fy = 15;
            }
            Blend<Kind>(pixel(x0, y0), pixel(x1, y0), pixel(x0, y1), pixel(x1, y1), WeightsOf(fx, fy), out);
        }
    });
}

bool RotateNearest(Job &job, const Mapping &m, int bits, unsigned backgroundIndex) {
    return ForEachRow(job, [&](int i, unsigned char *dst) {
        const int64_t y = m.minY + i;
        for (int j = 0; j < job.outWidth; ++j) {
            const int64_t x = m.minX + j;
            const int64_t u = x * m.c + y * m.s;
            const int64_t v = y * m.c - x * m.s;
            const unsigned char *row =
                v >= 0 && (v >> 16) < job.height ? job.rows.Row(int(v >> 16)) : nullptr;
            if (u < 0 || (u >> 16) >= job.width || !row)
                PutIndex(dst, j, bits, backgroundIndex);
            else
                PutIndex(dst, j, bits, GetIndex(row, int(u >> 16), bits));
        }
    });
}

bool RotateQuarter(Job &job, const Angle &a, int bits, int bytesPerLine) {
    const int w = job.width;
    const int h = job.height;
    const int cosine = static_cast<int>(a.cosine);
    const int sine = static_cast<int>(a.sine);
    return ForEachRow(job, [&](int i, unsigned char *dst) {
        if (cosine == 1) {
            if (const unsigned char *src = job.rows.Row(i))
                std::memcpy(dst, src, bytesPerLine);
            return;
        }
        for (int n = 0; n < job.outWidth; ++n) {
            int sx = 0;
            int sy = 0;
            if (cosine == -1)
                sx = w - 1 - n, sy = h - 1 - i;
            else if (sine == 1)
                sx = i, sy = h - 1 - n;
            else
                sx = w - 1 - i, sy = n;
            if (const unsigned char *src = job.rows.Row(sy))
                CopyPixel(src, sx, dst, n, bits);
        }
    });
}

} // namespace

int Transform::Rotate(double angle, bool inRadians, RowProgressCounter *progress) {
    if (!source_)
        return 0;
    const int type = source_->GetType();
    const int bits = BitsOf(type);
    if (bits == 0)
        return 0;
    const Angle a = AngleOf(angle, inRadians);
    const RECT r = EffectiveRect();
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    long minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        const long x = std::lround(corners[k].x * a.cosine - corners[k].y * a.sine);
        const long y = std::lround(corners[k].x * a.sine + corners[k].y * a.cosine);
        minX = k ? std::min(minX, x) : x;
        maxX = k ? std::max(maxX, x) : x;
        minY = k ? std::min(minY, y) : y;
        maxY = k ? std::max(maxY, y) : y;
    }
    const int outWidth = static_cast<int>(maxX - minX);
    const int outHeight = static_cast<int>(maxY - minY);
    const int w = source_->GetW();
    const int h = source_->GetH();
    if (a.quarterTurn && !(a.sine == 0 ? outWidth == w && outHeight == h : outWidth == h && outHeight == w))
        return 0;
    const auto palette = PaletteOf(*source_);
    ReplaceResult(nullptr);
    ReplaceResult(IsPaletteType(type) ? NewWorkArea(type, outWidth, outHeight, palette.data())
                                      : NewWorkArea(type, outWidth, outHeight, nullptr));
    if (!result_)
        return 0;
    SourceRows rows(*source_);
    auto out = result_->GetAccess();
    Job job{rows, w, h, *out, outWidth, outHeight, progress};
    if (a.quarterTurn)
        return RotateQuarter(job, a, bits, std::min(source_->GetBPLine(), result_->GetBPLine())) ? 1 : 0;
    const bool grey = type == WA_GRAY || type == WA_16GRAY;
    const EdgeMode mode = !smoothEdges_            ? EdgeMode::Plain
                          : grey && fadeGreyEdges_ ? EdgeMode::Fade
                                                   : EdgeMode::Ring;
    // The fading path truncates its factors; the others take the ceiling.
    auto factor = [&](double v) {
        return static_cast<int64_t>(mode == EdgeMode::Fade ? std::trunc(v * 65536) : std::ceil(v * 65536));
    };
    const Mapping m{factor(a.cosine), factor(a.sine), static_cast<int>(minX), static_cast<int>(minY)};
    if (IsPaletteType(type))
        return RotateNearest(job, m, bits, bits == 1 ? (backgroundIndex_ ? 1 : 0) : backgroundIndex_) ? 1 : 0;
    bool done = false;
    WithSampleKind(type, [&](auto kind) {
        done = RotateBilinear<decltype(kind)>(job, m, mode, fillBackground_, RotationBackground());
    });
    return done ? 1 : 0;
}
