#include <kvxform/xffact.h>

#include "rational_math.h"

#include <utility>

using kvxform_detail::ceilDiv;
using kvxform_detail::floorDiv;
using kvxform_detail::saturate;

namespace {

// Bit 4 of a mode selects "nearest"; without it the mode takes the pixel centre.
bool roundsToNearest(int mode) {
    return (mode & KVXF_MODE_NEAREST) != 0;
}

bool mapsRangeByEnds(int mode) {
    return mode == KVXF_MODE_NEAREST_OUTER || mode == KVXF_MODE_COVERING;
}

// The exact image of an end as numerator over a positive denominator.
struct Fraction {
    int64_t num;
    int64_t den;
};

// floor of the first image and ceiling of the second; mode 64 puts the smaller image first.
KV_RANGE outerRange(Fraction g, Fraction h, int mode) {
    // Same positive denominator on both ends, so numerators compare as the values do.
    if (mode == KVXF_MODE_COVERING && h.num < g.num)
        std::swap(g, h);
    return KV_RANGE{saturate(floorDiv(g.num, g.den)), saturate(ceilDiv(h.num, h.den))};
}

// Both ends as single values, into a copy so a throw leaves the caller's range whole.
template <typename Map> KV_RANGE eachEnd(KV_RANGE range, Map map) {
    map(range.first);
    map(range.second);
    return range;
}

} // namespace

void XFFACT::XForm(int32_t &x, int mode) const {
    int64_t a = a_.value(), den = signedDen();
    int64_t r = roundsToNearest(mode) ? den / 2 : floorDiv(a, 2);
    x = saturate(floorDiv(a * x + b_.value() + r, den));
}

void XFFACT::RevXForm(int32_t &y, int mode) const {
    int64_t a = a_.value(), den = signedDen();
    if (a == 0)
        throw xfzerodivide();
    int64_t r = roundsToNearest(mode) ? a / 2 : den / 2 + ((den % 2 != 0 && a < 0) ? 1 : 0);
    y = saturate(floorDiv(y * den - b_.value() + r, a));
}

void XFFACT::XForm(KV_RANGE &range, int mode) const {
    if (!mapsRangeByEnds(mode)) {
        range = eachEnd(range, [&](int32_t &v) { XForm(v, mode); });
        return;
    }
    int64_t a = a_.value(), b = b_.value(), den = signedDen();
    range = outerRange({a * range.first + b, den}, {a * range.second + b, den}, mode);
}

void XFFACT::RevXForm(KV_RANGE &range, int mode) const {
    if (!mapsRangeByEnds(mode)) {
        range = eachEnd(range, [&](int32_t &v) { RevXForm(v, mode); });
        return;
    }
    int64_t a = a_.value(), b = b_.value(), den = signedDen();
    if (a == 0)
        throw xfzerodivide();
    // Divide by |a| so both ends keep a positive denominator.
    int64_t sign = a < 0 ? -1 : 1;
    range = outerRange({sign * (den * range.first - b), sign * a},
                       {sign * (den * range.second - b), sign * a}, mode);
}

void XFFACT::XForm(double &x) const {
    x = (a_.value() * x + b_.value()) / signedDen();
}

void XFFACT::RevXForm(double &y) const {
    double den = signedDen();
    if (a_.value() == 0)
        throw xfzerodivide();
    y = (den * y - b_.value()) / a_.value();
}

void XFFACT::XForm(KV_RANGED &r) const {
    XForm(r.first);
    XForm(r.second);
}

void XFFACT::RevXForm(KV_RANGED &r) const {
    RevXForm(r.first);
    RevXForm(r.second);
}
