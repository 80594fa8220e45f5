/*
 * Builds and combines linear maps of the form (a * x + b) / den with 32-bit integer fields.
 * Construction from points, composition, shifting and inversion first try exact checked
 * arithmetic; when that overflows, they recompute in double and SetFromDouble picks the closest
 * fitting fraction it can. Results that pass through reduce are in lowest terms, which the
 * comparison at the end relies on.
 */
#include <kvxform/xffact.h>

#include "rational_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

using kvxform_detail::gcd;

namespace {

constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

// Lowest terms: divide by the gcd of |a|, |b| and den, so equal maps have equal fields.
void reduce(int32_t &a, int32_t &b, uint32_t &den) {
    // Magnitudes are unsigned because that of -2^31 does not fit int32_t.
    uint32_t mag_a = olong(a).magnitude(), mag_b = olong(b).magnitude();
    // For a = 6, b = -4, den = 8 the inner results are 2 and 4, so g = 2 and the map becomes 3,
    // -2, 4. For a zero map over 5, g = 5 and den becomes 1.
    uint32_t g = gcd(gcd(mag_a, den), gcd(mag_b, den));
    // With a = -2^31 the quotient by g > 1 always fits; g = 1 leaves it alone.
    a = static_cast<int32_t>(static_cast<int64_t>(a) / g);
    b = static_cast<int32_t>(static_cast<int64_t>(b) / g);
    den /= g;
}

// The denominator chosen for the smaller non-zero magnitude m of scale and offset.
double denominatorFor(double m) {
    if (m > 65536.0)
        return 1.0;
    // Keeps den * m near 65536: m = 3 gives 21845.
    if (m > 1.0)
        return std::floor(65536.0 / m + 0.5);
    // Above this bound m * 65536 exceeds 1, so the smaller numerator cannot round to zero.
    if (m > 1.0 / 65536.0)
        return 65536.0;
    // Tiny magnitudes would ask for a denominator no signed use could take.
    return std::min(std::floor(1.0 / m + 0.5), kInt32Max);
}

bool fitsInt32(double v) {
    return v >= -2147483648.0 && v <= kInt32Max;
}

// Rounded half away from zero.
bool numeratorsFit(double den, double scale, double offset) {
    return fitsInt32(std::round(den * scale)) && fitsInt32(std::round(den * offset));
}

} // namespace

// Finds the map that takes x1 to y1 and x2 to y2. For 0 to 1 and 4 to 3 the second branch gives A
// = 2, B = 4, D = 4, reduced to (x + 2) / 2.
XFFACT::XFFACT(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    // Equal x values would make the denominator zero; equal y values would give a map with scale
    // zero, which has no inverse.
    if (x1 == x2 || y1 == y2)
        throw xfzerodivide();
    try {
        olong A, B, D;
        // The subtraction order is chosen so that D is positive before it is cast to unsigned.
        if (x1 > x2) {
            A = olong(y1) - olong(y2);
            B = olong(x1) * olong(y2) - olong(y1) * olong(x2);
            D = olong(x1) - olong(x2);
        } else {
            A = olong(y2) - olong(y1);
            B = olong(y1) * olong(x2) - olong(x1) * olong(y2);
            D = olong(x2) - olong(x1);
        }
        int32_t a = A.value(), b = B.value();
        uint32_t den = static_cast<uint32_t>(D.value());
        reduce(a, b, den);
        *this = XFFACT(olong(a), olong(b), uolong(den));
    } catch (const xfol_overflow &) {
        // Same slope and offset as above, with double operands so the products cannot overflow.
        double dx = double(x1) - double(x2);
        SetFromDouble((double(y1) - double(y2)) / dx, (double(y2) * x1 - double(y1) * x2) / dx);
    }
}

XFFACT::XFFACT(double scale, double offset) {
    SetFromDouble(scale, offset);
}

void XFFACT::SetFromDouble(double scale, double offset) {
    if (!std::isfinite(scale) || !std::isfinite(offset))
        throw xfbadparams();
    double mag_scale = std::fabs(scale), mag_offset = std::fabs(offset);
    if (mag_scale == 0.0 && mag_offset == 0.0) {
        *this = XFFACT(olong(0), olong(0), uolong(1));
        return;
    }
    // The smaller magnitude loses most to rounding, so it decides the denominator. A zero is
    // passed over, since it is exact over any denominator.
    double m = mag_scale == 0.0    ? mag_offset
               : mag_offset == 0.0 ? mag_scale
                                   : std::min(mag_scale, mag_offset);
    double den = denominatorFor(m);
    if (!numeratorsFit(den, scale, offset)) {
        // Lower the denominator to the largest one whose numerators still fit.
        den = std::floor(kInt32Max / std::max(mag_scale, mag_offset));
        // The limit above is the positive one, but a numerator may also be -2^31. Scale
        // -1073741824 with offset 0.5 gives den = 1 here, while 2 still fits and stores the offset
        // exactly.
        if (numeratorsFit(den + 1.0, scale, offset))
            den += 1.0;
        // Reached with den below 1 when a magnitude is too large even as a whole number.
        if (den < 1.0 || !numeratorsFit(den, scale, offset))
            throw xfol_addoverflow();
    }
    int32_t a = static_cast<int32_t>(std::round(den * scale));
    int32_t b = static_cast<int32_t>(std::round(den * offset));
    uint32_t d = static_cast<uint32_t>(den);
    reduce(a, b, d);
    *this = XFFACT(olong(a), olong(b), uolong(d));
}

uint32_t XFFACT::den() const {
    return static_cast<uint32_t>(signedDen());
}

double XFFACT::geta() const {
    return double(a_.value()) / signedDen();
}

double XFFACT::getb() const {
    return double(b_.value()) / signedDen();
}

// Moves the map along x so that the new map at x equals the old one at x - s. Returns 1 when the
// result is exact and 0 when it went through double.
int XFFACT::shift(int32_t s) {
    try {
        // Needs no reduce: a common divisor of a, b - a * s and den also divides b. b_ is assigned
        // only once the whole expression has succeeded, so the handler still reads the old value.
        b_ = b_ - a_ * olong(s);
        return 1;
    } catch (const xfol_overflow &) {
        double den = signedDen();
        SetFromDouble(a_.value() / den, b_.value() / den - double(s) * a_.value() / den);
        return 0;
    }
}

// Composes the maps, g applied first: (a1 * a2 * x + a1 * b2 + b1 * d2) / (d1 * d2). With f = (x +
// 1) / 2 and g = 2x + 3 this gives (2x + 4) / 2, reduced to x + 2.
XFFACT operator*(const XFFACT &f, const XFFACT &g) {
    try {
        olong A = f.a_ * g.a_;
        // b1 d2 as a checked signed product: a d2 beyond 31 bits only fits when b1 is 0.
        int64_t b1d2 = int64_t(f.b_.value()) * int64_t(g.den_.value());
        if (b1d2 < std::numeric_limits<int32_t>::min() || b1d2 > std::numeric_limits<int32_t>::max())
            throw xfol_addoverflow();
        olong B = f.a_ * g.b_ + olong(static_cast<int32_t>(b1d2));
        uolong D = f.den_ * g.den_;
        int32_t a = A.value(), b = B.value();
        uint32_t den = D.value();
        reduce(a, b, den);
        return XFFACT(olong(a), olong(b), uolong(den));
    } catch (const xfol_overflow &) {
        double d1 = f.signedDen(), d2 = g.signedDen();
        double fa = f.a_.value() / d1;
        return XFFACT(fa * (g.a_.value() / d2), fa * (g.b_.value() / d2) + f.b_.value() / d1);
    }
}

const XFFACT &XFFACT::operator*=(const XFFACT &g) {
    return *this = *this * g;
}

// Solves y = (a * x + b) / den for x, which gives (den * y - b) / a. The old scale becomes the
// denominator, so it must not be zero.
XFFACT operator/(int one, const XFFACT &f) {
    if (one != 1)
        throw xfbadnumber();
    if (f.a_.value() == 0)
        throw xfzerodivide();
    olong den(f.signedDen());
    try {
        if (f.a_.value() > 0)
            return XFFACT(den, -f.b_, uolong(static_cast<uint32_t>(f.a_.value())));
        // Both numerators change sign to keep the denominator positive: (-2x + 3) / 5 inverts to
        // (-5y + 3) / 2. Negating a = -2^31 overflows and leads to the handler.
        return XFFACT(-den, f.b_, uolong(static_cast<uint32_t>((-f.a_).value())));
    } catch (const xfol_overflow &) {
        double a = f.a_.value();
        return XFFACT(den.value() / a, -double(f.b_.value()) / a);
    }
}

int operator==(const XFFACT &f, const XFFACT &g) {
    // Both denominators are checked even when the numerators already differ.
    int32_t fden = f.signedDen(), gden = g.signedDen();
    // Compares fields, not values, so an unreduced 2/4 differs from 1/2.
    return f.a_ == g.a_ && f.b_ == g.b_ && fden == gden;
}

int operator!=(const XFFACT &f, const XFFACT &g) {
    return !(f == g);
}
