// Ring sectors and the texts squeezed between two curves.
#include "envelopes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

namespace kvapi::arttext {
namespace {

constexpr double kCurvePi = 3.14159;

double Radians(int64_t tenths) {
    return double(tenths) / 1800.0 * kCurvePi;
}

int64_t Cosine(int64_t radius, int64_t tenths) {
    return static_cast<int64_t>(double(radius) * std::cos(Radians(tenths)));
}

int64_t Sine(int64_t radius, int64_t tenths) {
    return static_cast<int64_t>(double(radius) * std::sin(Radians(tenths)));
}

// Evaluates a*x*x + b*x + c by nested products, with a and b in 2048ths and c in pixels; each +
// 1024 rounds its shift to nearest. With a 8386, b -819 and c 20, x = 100 gives 409, then -410,
// then -20, so the result is 0.
int64_t Parabola(int64_t x, int64_t a, int64_t b, int64_t c) {
    return ((x * (((x * a + 1024) >> 11) + b) + 1024) >> 11) + c;
}

} // namespace

CircleParameters T2M_CIRCLE::Parameters(int64_t sw, int64_t sh) const {
    CircleParameters p{};
    // The text width fills half a circle for denominator 1800 or a full one for 3600, but the
    // radius stays at least twice the text height. Width 628 and height 50 with 1800 give radius
    // 199; width 100 is raised from 31 to 100 and spans 573 tenths.
    p.radius =
        std::max(static_cast<int64_t>(double(sw) * 1800.0 / (double(denominator_) * kCurvePi)), 2 * sh);
    const auto circumference = static_cast<int64_t>(2 * kCurvePi * double(p.radius));
    const int64_t span = circumference > 0 ? sw * 3600 / circumference : 0;
    // The clamps absorb truncation: a span of 1808 still stops at half a circle.
    if (turned_) {
        p.beta = std::min<int64_t>(-1800 + span, 0);
        p.alpha = -1800;
    } else {
        p.beta = 1800;
        p.alpha = std::max<int64_t>(1800 - span, denominator_ == 3600 ? -1800 : 0);
    }
    // At least 1, because Map divides by the thickness.
    p.thickness = std::max<int64_t>(thick_ ? 3 * sh / 2 : sh, 1);
    return p;
}

// Finds the sector's bounding box with the circle's centre as origin, widened by 3 pixels a side.
// Map adds left_ and top_ to return to these coordinates, so it needs this call first.
int T2M_CIRCLE::Prepare(const VXRect &source) {
    T2M_COMPLEX::Prepare(source);
    p_ = Parameters(sw_, sh_);
    const int64_t inner = p_.radius, outer = p_.radius + p_.thickness;
    // One end of the arc is at 1800 or -1800, the leftmost direction, so the four corners are
    // enough here; the other sides must test whether the arc crosses their axis.
    left_ = std::min({Cosine(outer, p_.beta), Cosine(outer, p_.alpha), Cosine(inner, p_.beta),
                      Cosine(inner, p_.alpha)}) -
            3;
    right_ = top_ = bottom_ = 0;
    // Lets the inner radius set the extremes; the zeros above would outlast them when the sector
    // lies to one side of the centre.
    bool first = true;
    for (const int64_t rho : {inner, outer}) {
        const int64_t r =
            p_.alpha <= 0 && 0 <= p_.beta ? rho : std::max(Cosine(rho, p_.alpha), Cosine(rho, p_.beta));
        const int64_t t =
            p_.alpha < -899 && p_.beta >= -900 ? -rho : std::min(Sine(rho, p_.alpha), Sine(rho, p_.beta));
        const int64_t b =
            p_.alpha <= 900 && 900 <= p_.beta ? rho : std::max(Sine(rho, p_.alpha), Sine(rho, p_.beta));
        right_ = first ? r : std::max(right_, r);
        top_ = first ? t : std::min(top_, t);
        bottom_ = first ? b : std::max(bottom_, b);
        first = false;
    }
    right_ += 3;
    top_ -= 3;
    bottom_ += 3;
    return kEnvelopeDone;
}

// Keeps the source's x and ends where the source ends in y: a box 150 high for a source at y 100
// and 50 high starts at 0.
VXRect T2M_CIRCLE::OutputRect(const VXRect &source) const {
    const int64_t height = bottom_ - top_;
    return VXRect{source.x, int32_t(int64_t{source.y} + source.height - height), int32_t(right_ - left_),
                  int32_t(height)};
}

MappedPixel T2M_CIRCLE::Map(int64_t row, int64_t column) const {
    const int64_t x = column + left_, y = row + top_;
    // A sector of no angle covers nothing.
    if ((x == 0 && y == 0) || p_.beta == p_.alpha)
        return std::nullopt;
    const auto phi = static_cast<int64_t>(std::atan2(double(y), double(x)) * 1800 / kCurvePi);
    const int64_t u = (p_.beta - phi) * sw_ / (p_.beta - p_.alpha);
    if (u < 0 || u >= sw_)
        return std::nullopt;
    const double rho = std::sqrt(double(x) * double(x) + double(y) * double(y));
    // Truncating a negative distance toward zero would pull points inside R onto the ring.
    if (rho < double(p_.radius))
        return std::nullopt;
    // Scales the distance past the inner radius to source rows: with 50 rows and thickness 75, a
    // distance of 30 reads row 20.
    const int64_t v = sh_ * static_cast<int64_t>(rho - double(p_.radius)) / p_.thickness;
    if (v < 0 || v >= sh_)
        return std::nullopt;
    // Flipping both indices turns the text by half a circle.
    if (turned_)
        return SourcePixel{sw_ - 1 - u, sh_ - 1 - v};
    return SourcePixel{u, v};
}

void T2M_PARABOLA_FUNCTION::PrepareFunction(const VXRect &source) {
    const int64_t sw = source.width, sh = source.height;
    count_ = sw;
    const int64_t q = (4 * sh + 1) / 3;
    // k is 4/3 of the height over the squared width, in fixed point, so a curve using it moves by
    // about sh/3 between an edge and the middle. Dividing by sw needs a width above 0, which
    // SourceMask has checked.
    const int64_t k = ((q * 2048 / sw) * 2048) / sw;
    const int64_t p = ((((sh / 2) * 2048 / sw) * 2048 / sw) * 2048) / 696;
    const auto kw = [sw](int64_t a) { return (sw * a + 1024) >> 11; };
    struct Row {
        int64_t a1, b1, c1, a2, b2, c2;
    };
    // Upper curve first, then lower. 1352 is 2048 - 696 and 2744 is 2048 + 696, so the first lower
    // curve runs from sh/2 to about sh and the second from sh to about sh/2. The other curves end
    // near the height they start at.
    const Row rows[] = {
        {k, -kw(k), sh / 3, p, -((kw(p) * 1352 + 1024) >> 11), sh / 2},
        {k, -kw(k), sh / 3, p, -((kw(p) * 2744 + 1024) >> 11), sh},
        {k, -kw(k), sh / 3, -k, kw(k), sh - sh / 3},
        {-k, -kw(-k), 0, k, kw(-k), sh},
        {k, -kw(k), sh / 3, 0, 0, sh},
        {-k, -kw(-k), 0, 0, 0, sh},
        {0, 0, 0, -k, -kw(-k), sh - sh / 3},
        {0, 0, 0, k, -kw(k), sh},
    };
    const Row &row = rows[std::clamp(variant_, 1, 8) - 1];
    a1_ = row.a1, b1_ = row.b1, c1_ = row.c1;
    a2_ = row.a2, b2_ = row.b2, c2_ = row.c2;
}

void T2M_PARABOLA_FUNCTION::FillUpper(std::vector<int64_t> &upper) const {
    for (size_t x = 0; x < upper.size(); ++x)
        upper[x] = Parabola(int64_t(x), a1_, b1_, c1_);
}

void T2M_PARABOLA_FUNCTION::FillLower(std::vector<int64_t> &lower) const {
    for (size_t x = 0; x < lower.size(); ++x)
        lower[x] = Parabola(int64_t(x), a2_, b2_, c2_);
}

void T2M_SINE_FUNCTION::PrepareFunction(const VXRect &source) {
    source_ = source;
}

void T2M_SINE_FUNCTION::FillUpper(std::vector<int64_t> &upper) const {
    const double sw = source_.width, sh = source_.height;
    // One full wave across the width. For height 60 and direction 1, a quarter of the way along,
    // the upper curve is at 20 and the lower, in step with it, at 60; direction -1 gives 0 and 40.
    for (size_t x = 0; x < upper.size(); ++x)
        upper[x] =
            static_cast<int64_t>(std::sin(double(x) * 6.2832 / sw) * (sh * direction_) / 6 + sh / 6 + 0.5);
}

void T2M_SINE_FUNCTION::FillLower(std::vector<int64_t> &lower) const {
    const double sw = source_.width, sh = source_.height;
    for (size_t x = 0; x < lower.size(); ++x)
        lower[x] = static_cast<int64_t>(std::sin(double(x) * 6.2832 / sw) * (sh * direction_) / 6 +
                                        sh * 5 / 6 + 0.5);
}

int T2M_YLINEAR::Prepare(const VXRect &source) {
    T2M_COMPLEX::Prepare(source);
    try {
        upper_.assign(size_t(sw_), 0);
        lower_.assign(size_t(sw_), 0);
    } catch (const std::bad_alloc &) {
        return kEnvelopeFailed;
    }
    // The curve class joined through the virtual base supplies these three calls; PrepareFunction
    // comes first because the fills read what it stores.
    PrepareFunction(source);
    FillUpper(upper_);
    FillLower(lower_);
    return kEnvelopeDone;
}

VXRect T2M_YLINEAR::OutputRect(const VXRect &source) const {
    return source;
}

MappedPixel T2M_YLINEAR::Map(int64_t row, int64_t column) const {
    if (column < 0 || column >= int64_t(upper_.size()))
        return std::nullopt;
    const int64_t upper = upper_[size_t(column)], lower = lower_[size_t(column)];
    // Curves that meet leave no height here and would divide by zero.
    if (upper == lower)
        return std::nullopt;
    // Upper 20, lower 60 and height 60 turn row 30 into -10 * 60 / -40 = 15.
    const int64_t v = (upper - row) * sh_ / (upper - lower);
    if (v < 0 || v >= sh_)
        return std::nullopt;
    return SourcePixel{column, v};
}

} // namespace kvapi::arttext
