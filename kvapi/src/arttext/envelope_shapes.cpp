// Trapeziums, rotations, quarter turns and the octagon.
#include "envelopes.h"

#include <algorithm>
#include <cmath>

namespace kvapi::arttext {
namespace {

constexpr double kEnvelopePi = 3.14159;

// v * k / 2048, rounded: (v * k + 1024) >> 11 with an arithmetic shift.
int64_t Scaled(int64_t v, int64_t k) {
    return (v * k + 1024) >> 11;
}

VXRect RectOf(int64_t x, int64_t y, int64_t width, int64_t height) {
    return VXRect{int32_t(x), int32_t(y), int32_t(width), int32_t(height)};
}

} // namespace

// a_, b_ and c_ are 2048ths of the source height: the height at column 0, the height at the far
// side, and how far the middle line moves between them. The rows reached at the two sides give the
// extent, with 3 pixels to spare.
int T2M_HTRAPEZIUM::Prepare(const VXRect &source) {
    T2M_COMPLEX::Prepare(source);
    const int64_t sy = source.y, f = sh_ / 2, g = Scaled(a_, f), c = c_ * sh_;
    const int64_t l = sy + f - ((b_ * f - c + 1024) >> 11);
    const int64_t m = sy + g + f;
    // Shifts the shape so that its edge at column 0 starts at about the source's y: with y 0,
    // height 60 and a_ 1024, g is 15, m is 45 and s is -15.
    const int64_t s = m - sy - sh_;
    start_ = std::min(sy + f - g, l) + s - 3;
    const int64_t o = sy + ((c + b_ * f + 1024) >> 11) + f;
    end_ = std::max(o, m) + s + 3;
    slope_ = (c + 1024) >> 11;
    // The middle line's row at column 0, counted from the output's first row.
    r0_ = m - start_ - f;
    dk_ = b_ - a_;
    k0_ = Scaled(sw_, a_);
    return kEnvelopeDone;
}

VXRect T2M_HTRAPEZIUM::OutputRect(const VXRect &source) const {
    return RectOf(source.x, start_, source.width, end_ - start_);
}

MappedPixel T2M_HTRAPEZIUM::Map(int64_t row, int64_t column) const {
    // The width times the local height scale, which goes from a_ to b_. It can round to 0 for a
    // narrow text: width 2 with a_ 410 gives 1844 >> 11.
    const int64_t k = ((column * dk_ + 1024) >> 11) + k0_;
    if (k == 0)
        return std::nullopt;
    // Undoes the slope, then the scaling about the middle line. Width 200, height 60, k 100, r0_
    // 33 and no slope turn row 18 into 0 and row 33 into 30.
    const int64_t v = ((row - r0_) * sw_ - column * slope_) / k + sh_ / 2;
    if (v < 0 || v >= sh_)
        return std::nullopt;
    return SourcePixel{column, v};
}

// The horizontal case with the axes swapped, except that nothing is shifted: at row 0 the middle
// line stays on the source's middle column.
int T2M_VTRAPEZIUM::Prepare(const VXRect &source) {
    T2M_COMPLEX::Prepare(source);
    const int64_t sx = source.x, f = sw_ / 2, g = Scaled(a_, f), c = c_ * sw_;
    start_ = std::min(sx + f - g, sx + f - ((b_ * f - c + 1024) >> 11)) - 3;
    end_ = std::max(sx + ((b_ * f + c + 1024) >> 11) + f, sx + g + f) + 3;
    slope_ = (c + 1024) >> 11;
    r0_ = sx + f - start_;
    dk_ = b_ - a_;
    k0_ = Scaled(sh_, a_);
    return kEnvelopeDone;
}

VXRect T2M_VTRAPEZIUM::OutputRect(const VXRect &source) const {
    return RectOf(start_, source.y, end_ - start_, source.height);
}

MappedPixel T2M_VTRAPEZIUM::Map(int64_t row, int64_t column) const {
    const int64_t k = ((row * dk_ + 1024) >> 11) + k0_;
    if (k == 0)
        return std::nullopt;
    const int64_t u = ((column - r0_) * sh_ - row * slope_) / k + sw_ / 2;
    if (u < 0 || u >= sw_)
        return std::nullopt;
    return SourcePixel{u, row};
}

int T2M_ROTATE::Prepare(const VXRect &source) {
    T2M_COMPLEX::Prepare(source);
    // In double: an integer division would make every angle 0.
    const double theta = angle_ / 1800.0 * kEnvelopePi;
    // In 2048ths: 300 tenths of a degree give a sine of 1024 and a cosine of 1774.
    sine_ = static_cast<int64_t>(std::sin(theta) * 2048 + 0.5);
    cosine_ = static_cast<int64_t>(std::cos(theta) * 2048 + 0.5);
    sx_ = source.x;
    baseline_ = int64_t{source.y} + sh_;
    // The four corners of the turned source; their smallest and largest coordinates bound it.
    const int64_t xs[] = {sx_, sx_ + Scaled(cosine_, sw_), sx_ + Scaled(sine_, sh_),
                          sx_ + Scaled(cosine_, sw_) + Scaled(sine_, sh_)};
    const int64_t ys[] = {baseline_, baseline_ + Scaled(sine_, sw_), baseline_ - Scaled(cosine_, sh_),
                          baseline_ + Scaled(sine_, sw_) - Scaled(cosine_, sh_)};
    left_ = *std::min_element(std::begin(xs), std::end(xs));
    right_ = *std::max_element(std::begin(xs), std::end(xs));
    top_ = *std::min_element(std::begin(ys), std::end(ys));
    bottom_ = *std::max_element(std::begin(ys), std::end(ys));
    return kEnvelopeDone;
}

VXRect T2M_ROTATE::OutputRect(const VXRect &) const {
    return RectOf(left_ - 3, top_ - 3, right_ - left_ + 6, bottom_ - top_ + 6);
}

MappedPixel T2M_ROTATE::Map(int64_t row, int64_t column) const {
    const int64_t dx = column + left_ - sx_;
    const int64_t dy = row + top_ - baseline_;
    // The inverse of a rotation swaps the sign of the sine terms. At 300 tenths, dx 100 and dy 57
    // give column 115 and row sh_ - 1, since rows are counted back from the baseline.
    const int64_t e = cosine_ * dx + sine_ * dy + 1024;
    if (e < 0 || (e >> 11) >= sw_)
        return std::nullopt;
    const int64_t v = sh_ + ((cosine_ * dy - sine_ * dx + 1024) >> 11);
    if (v < 0 || v >= sh_)
        return std::nullopt;
    return SourcePixel{e >> 11, v};
}

// Width and height trade places, and the box starts where the source ends in y.
VXRect T2M_ARROWUP::OutputRect(const VXRect &source) const {
    return RectOf(source.x, int64_t{source.y} + source.height, source.height, source.width);
}

// Output rows walk along the text while columns walk back through its rows; T2M_ARROWDOWN reverses
// both directions.
MappedPixel T2M_ARROWUP::Map(int64_t row, int64_t column) const {
    return SourcePixel{row, sh_ - 1 - column};
}

// This box ends at the source's x and at the source's end in y, so it lies on the other side of
// that corner from the T2M_ARROWUP box.
VXRect T2M_ARROWDOWN::OutputRect(const VXRect &source) const {
    return RectOf(int64_t{source.x} - source.height, int64_t{source.y} + source.height - source.width,
                  source.height, source.width);
}

MappedPixel T2M_ARROWDOWN::Map(int64_t row, int64_t column) const {
    return SourcePixel{sw_ - 1 - row, column};
}

// A square with the text's width as its side, ending where the source ends in y.
VXRect T2M_STOPSIGN::OutputRect(const VXRect &source) const {
    return RectOf(source.x, int64_t{source.y} + source.height - source.width, source.width, source.width);
}

MappedPixel T2M_STOPSIGN::Map(int64_t row, int64_t column) const {
    // The middle half of the columns is stretched to the full side; outside it the cut corners
    // shorten the column. Width 200 gives q 50 and d 150, and column 20 then has b 20, f 30 and
    // span 140.
    const int64_t q = sw_ >> 2, d = (3 * sw_ + 3) >> 2;
    if (column >= q && column < d)
        return SourcePixel{column, row * sh_ / sw_};
    const int64_t b = column < q ? column : sw_ - column;
    const int64_t f = q - b;
    const int64_t span = sw_ / 2 + 2 * b;
    // With width 200 and column 20, row 170 passes this test and maps to sh_, one past the source;
    // the range check in Render clears that pixel, so it has to stay.
    if (row < f || row > d + b || span <= 0)
        return std::nullopt;
    return SourcePixel{column, (row - f) * sh_ / span};
}

} // namespace kvapi::arttext
