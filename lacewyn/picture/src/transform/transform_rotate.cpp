/*
 * Turns the source about the coordinate origin into a new work area just large enough for the
 * turned rectangle. Rotate normalises the angle, sizes the box from the turned corners, makes the
 * result and picks one of three fillers. Exact quarter turns permute pixels, palette pictures take
 * the nearest index, and grey or colour pictures are blended. The last two walk the output and map
 * each pixel back through a fixed-point Mapping, so the turned picture gets no holes. All three
 * fillers run under ForEachRow, which also reports progress and can stop the work.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "../resample_rows.h"
#include "lacewyn/picture/transform.h"
#include "lacewyn/picture/wa_create.h"
#include "pixel_kinds.h"

namespace lacewyn {

using namespace transform_detail;

namespace {

constexpr double kPi = 3.141592653589793;

// The defaults mean no turn. With quarterTurn set, cosine and sine are exactly -1, 0 or 1, and
// RotateQuarter relies on that when it casts them to int.
struct Angle {
    double cosine = 1;
    double sine = 0;
    bool quarterTurn = false; // exact multiple of 90 degrees
};

// π/2 has no exact double, so a quarter turn in radians misses by rounding. Through the corner
// mapping that miss moves the whole result by a column (one row lost, one background column
// added); within this much of a quarter turn the exact permutation is taken instead.
constexpr double kQuarterTurnSlack = 1e-9;

// wholeSource: the permutation reads the whole source, so only then may a turn in radians take it.
Angle AngleOf(double angle, bool inRadians, bool wholeSource) {
    if (inRadians) {
        // Whole quarters are handed on as degrees: 5 quarters leave a remainder of 1 and become
        // 90.
        const double quarters = std::nearbyint(angle / (kPi / 2));
        if (wholeSource && std::abs(quarters) < 1e9 &&
            std::abs(angle - quarters * (kPi / 2)) <= kQuarterTurnSlack)
            return AngleOf(std::fmod(quarters, 4.0) * 90, false, true);
        return {std::cos(angle), std::sin(angle), false};
    }
    // The remainder keeps the sign of the angle: 450 becomes 90 and -450 becomes -90, so the
    // switch has to cover both signs.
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
        // Only 270 and -90 are left here.
        default:
            return {0, -1, true};
        }
    }
    const double radians = rest * kPi / 180;
    return {std::cos(radians), std::sin(radians), false};
}

// Where output pixel (j, i) comes from: the point (minX + j, minY + i) turned back.
struct Mapping {
    // Cosine and sine times 65536, so a turned-back coordinate has its whole pixel from bit 16 up
    // and its fraction below.
    int64_t c;
    int64_t s;
    int minX;
    int minY;
};

// Plain leaves output pixels that map outside the source untouched. Ring repeats the border pixels
// just outside and paints the background beyond. Fade blends towards 0 over that last step.
enum class EdgeMode { Plain, Ring, Fade };

// Owns nothing: Rotate keeps the rows and the output access alive until the filler returns. A null
// progress means the work can't be stopped.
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
        // Skipped rows don't count as progress. The last row does, so a stop reported there still
        // makes the rotation return 0.
        if (job.progress && !job.progress->RowDone())
            return false;
    }
    return true;
}

// Pointers to every source row, fetched once: rotation reads two arbitrary rows per pixel.
std::vector<const unsigned char *> RowTable(SourceRows &rows, int height) {
    // All pointers are used together later, so earlier ones must stay usable after further Row
    // calls. Entries may be null, and the fillers check for that.
    std::vector<const unsigned char *> table(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        table[static_cast<size_t>(y)] = rows.Row(y);
    return table;
}

// The blend weights of every pair of sixteenth fractions, index fx × 16 + fy.
const std::array<Weights, 256> &WeightTable() {
    // Built on first use and then shared by all rotations.
    static const std::array<Weights, 256> table = [] {
        std::array<Weights, 256> t{};
        for (int fx = 0; fx < 16; ++fx)
            for (int fy = 0; fy < 16; ++fy)
                t[static_cast<size_t>(fx * 16 + fy)] = WeightsOf(fx, fy);
        return t;
    }();
    return table;
}

// The blend of a 2 × 2 block whose four pixels all exist: the same sums as Blend, in 32 bits
// (at most 225 × 65535 per sample).
template <typename Kind>
inline void BlendInside(const typename Kind::Sample *top, const typename Kind::Sample *bottom,
                        const Weights &w, typename Kind::Sample *out) {
    constexpr int n = Kind::kChannels;
    for (int c = 0; c < n; ++c) {
        // Samples are interleaved, so n + c is the same channel of the pixel to the right: with
        // three channels, top[4] is the second sample of the next pixel.
        const uint32_t sum = uint32_t(w.w00) * top[c] + uint32_t(w.w10) * top[n + c] +
                             uint32_t(w.w01) * bottom[c] + uint32_t(w.w11) * bottom[n + c];
        out[c] = static_cast<typename Kind::Sample>(sum / 225);
    }
}

template <typename Kind>
bool RotateBilinear(Job &job, const Mapping &m, EdgeMode mode, bool fillBackground, COLORREF colour) {
    using Sample = typename Kind::Sample;
    const auto background = BackgroundSamples<Kind>(colour);
    const int w = job.width;
    const int h = job.height;
    const std::vector<const unsigned char *> rowTable = RowTable(job.rows, h);
    const std::array<Weights, 256> &weights = WeightTable();
    // Null for a position outside the source or a row that can't be had; Blend then counts that
    // neighbour as 0.
    auto pixel = [&](int64_t x, int64_t y) -> const Sample * {
        if (x < 0 || x >= w || y < 0 || y >= h)
            return nullptr;
        const unsigned char *row = rowTable[static_cast<size_t>(y)];
        return row ? Kind::At(row, static_cast<int>(x)) : nullptr;
    };
    // Source positions whose whole 2 × 2 block lies inside the picture, in 1/65536 pixel. There
    // the truncating division and the shifts agree, and every edge mode blends the same way.
    const uint64_t insideX = uint64_t(w - 1) << 16;
    const uint64_t insideY = uint64_t(h - 1) << 16;
    return ForEachRow(job, [&](int i, unsigned char *dst) {
        const int64_t y = m.minY + i;
        // The full products are formed once per row; each further column only adds c to nx and
        // takes s from ny. That step sits in the loop header, so no continue below can skip it.
        int64_t nx = int64_t(m.minX) * m.c + y * m.s;
        int64_t ny = y * m.c - int64_t(m.minX) * m.s;
        for (int j = 0; j < job.outWidth; ++j, nx += m.c, ny -= m.s) {
            Sample *out = Kind::At(dst, j);
            // A negative position becomes a huge unsigned value, so one comparison tests both
            // ends. The limit w - 1 also guarantees column x0 + 1; a source one pixel wide never
            // gets in here.
            if (uint64_t(nx) < insideX && uint64_t(ny) < insideY) {
                const size_t row = static_cast<size_t>(ny >> 16);
                const unsigned char *top = rowTable[row];
                const unsigned char *bottom = rowTable[row + 1];
                if (top && bottom) {
                    const int x0 = static_cast<int>(nx >> 16);
                    // Bits 12 to 15 of a position are its sixteenths. For nx = 0x2C000, which is
                    // 2.75, x0 is 2 and the shift by 8 leaves 0xC0, the 12 × 16 that the table
                    // index needs.
                    const Weights &wt = weights[static_cast<size_t>(((nx >> 8) & 0xF0) | ((ny >> 12) & 15))];
                    BlendInside<Kind>(Kind::At(top, x0), Kind::At(bottom, x0), wt, out);
                    continue;
                }
            }
            // The division truncates towards zero, but the shift below rounds down. So nx = -2000
            // counts as 0 and lands on pixel 0, while nx = -5000 gives -1 sixteenth, which is
            // pixel -1 with fraction 15.
            const int64_t sx16 = nx / 4096;
            const int64_t sy16 = ny / 4096;
            int64_t x0 = sx16 >> 4;
            int64_t y0 = sy16 >> 4;
            int fx = static_cast<int>(sx16 & 15);
            int fy = static_cast<int>(sy16 & 15);
            const bool plainInside = x0 >= 0 && x0 < w && y0 >= 0 && y0 < h;
            // The ring adds a pixel only on the left and top: a block starting at -1 still touches
            // pixel 0, and one starting at w - 1 is already inside.
            const bool ringInside = x0 >= -1 && x0 < w && y0 >= -1 && y0 < h;
            if (mode == EdgeMode::Plain ? !plainInside : !ringInside) {
                if (mode != EdgeMode::Ring)
                    continue; // new work areas are black
                const Sample *edge = nullptr;
                // A position at w or h, just past the far side, repeats the nearest border pixel.
                // Farther out pixel answers null, and the background is used.
                if (!fillBackground)
                    edge = pixel(x0 == -1 ? 0 : x0 == w ? w - 1 : x0, y0 == -1 ? 0 : y0 == h ? h - 1 : y0);
                for (int c = 0; c < Kind::kChannels; ++c)
                    out[c] = edge ? edge[c] : background[c];
                continue;
            }
            int64_t x1 = x0 + 1;
            int64_t y1 = y0 + 1;
            // Without fading the border pixel stands in for its missing neighbour, so the rim
            // keeps its full strength. With fading the neighbour stays null: at x0 = -1, fx = 12,
            // fy = 0 a grey of 200 becomes 200 × 180 / 225 = 160.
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

// Indexes can't be averaged, so each output pixel takes the one source pixel its position falls
// in. Positions outside the source and rows that can't be had get backgroundIndex, whatever the
// edge mode.
bool RotateNearest(Job &job, const Mapping &m, int bits, unsigned backgroundIndex) {
    const std::vector<const unsigned char *> rowTable = RowTable(job.rows, job.height);
    return ForEachRow(job, [&](int i, unsigned char *dst) {
        const int64_t y = m.minY + i;
        for (int j = 0; j < job.outWidth; ++j) {
            const int64_t x = m.minX + j;
            const int64_t u = x * m.c + y * m.s;
            const int64_t v = y * m.c - x * m.s;
            const unsigned char *row =
                v >= 0 && (v >> 16) < job.height ? rowTable[static_cast<size_t>(v >> 16)] : nullptr;
            if (u < 0 || (u >> 16) >= job.width || !row)
                PutIndex(dst, j, bits, backgroundIndex);
            else
                PutIndex(dst, j, bits, GetIndex(row, int(u >> 16), bits));
        }
    });
}

// Moves whole pixels, so it also serves types without a sample kind. The output must have the
// source's size, with the sides swapped when sine isn't 0; Rotate checks this beforehand.
bool RotateQuarter(Job &job, const Angle &a, int bits, int bytesPerLine) {
    const int w = job.width;
    const int h = job.height;
    const int cosine = static_cast<int>(a.cosine);
    const int sine = static_cast<int>(a.sine);
    return ForEachRow(job, [&](int i, unsigned char *dst) {
        if (cosine == 1) {
            // bytesPerLine is the shorter of the two line lengths, so the copy overruns neither
            // row.
            if (const unsigned char *src = job.rows.Row(i))
                std::memcpy(dst, src, bytesPerLine);
            return;
        }
        for (int n = 0; n < job.outWidth; ++n) {
            int sx = 0;
            int sy = 0;
            // With w = 3, h = 2 and sine 1 the output is 2 wide and 3 high, and its first pixel
            // comes from (0, 1), the bottom left of the source.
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

// Returns 1 once the filler has run through. After a stop by progress it returns 0, but the partly
// filled picture stays in result_.
int Transform::Rotate(double angle, bool inRadians, RowProgressCounter *progress) {
    if (!source_)
        return 0;
    const int type = source_->GetType();
    const int bits = BitsOf(type);
    if (bits == 0)
        return 0;
    const RECT r = EffectiveRect();
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    const bool wholeSource =
        r.left == 0 && r.top == 0 && r.right == source_->GetW() && r.bottom == source_->GetH();
    const Angle a = AngleOf(angle, inRadians, wholeSource);
    // Right and bottom are exclusive, so the differences below are sizes: a 3 × 2 source turned by
    // 90 degrees spans x from -2 to 0 and y from 0 to 3, giving 2 × 3. The rectangle sets only
    // this box; the samplers test against the whole source.
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    long minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        const long x = std::lround(corners[k].x * a.cosine - corners[k].y * a.sine);
        const long y = std::lround(corners[k].x * a.sine + corners[k].y * a.cosine);
        // The first corner seeds the limits, because starting at 0 would stretch the box to the
        // origin.
        minX = k ? std::min(minX, x) : x;
        maxX = k ? std::max(maxX, x) : x;
        minY = k ? std::min(minY, y) : y;
        maxY = k ? std::max(maxY, y) : y;
    }
    const int outWidth = static_cast<int>(maxX - minX);
    const int outHeight = static_cast<int>(maxY - minY);
    const int w = source_->GetW();
    const int h = source_->GetH();
    // A quarter turn of a smaller rectangle ends here, before the previous result is given up.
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
        // At 30 degrees the cosine is about 56755.84 in these units: 56755 when fading, 56756
        // otherwise.
        return static_cast<int64_t>(mode == EdgeMode::Fade ? std::trunc(v * 65536) : std::ceil(v * 65536));
    };
    const Mapping m{factor(a.cosine), factor(a.sine), static_cast<int>(minX), static_cast<int>(minY)};
    if (IsPaletteType(type))
        return RotateNearest(job, m, bits, bits == 1 ? (backgroundIndex_ ? 1 : 0) : backgroundIndex_) ? 1 : 0;
    // Stays false for a type without a sample kind, so Rotate then returns 0.
    bool done = false;
    WithSampleKind(type, [&](auto kind) {
        done = RotateBilinear<decltype(kind)>(job, m, mode, fillBackground_, RotationBackground());
    });
    return done ? 1 : 0;
}

} // namespace lacewyn
