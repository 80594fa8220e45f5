/*
 * Applies a transform by giving each axis to its own XFFACT and joining the results, so horizontal
 * and vertical never mix. The integer overloads split the options word into two rounding modes
 * with ExtractOptions, then pass a forward or backward lambda to mapPoint or mapRect. The double
 * overloads share those helpers with a mode of 0 that their lambdas drop. Composition, inversion,
 * comparison and shifting also go axis by axis.
 */
#include <kvxform/kvxform.h>

KVXFORM::KVXFORM() : x_(0, 1, 0, 1), y_(0, 1, 0, 1) {}

KVXFORM::KVXFORM(const RECT &from, const RECT &to)
    : x_(from.left, from.right, to.left, to.right), y_(from.top, from.bottom, to.top, to.bottom) {}

// If any of the bits 16, 32 and 64 is set, they form one mode for both axes, passed on unchecked,
// and the low bits are ignored. Otherwise bits 0-1 pick the mode for x and bits 2-3 that for y:
// options 6 gives x kModes[2], nearest outer, and y kModes[1], centre.
void KVXFORM::ExtractOptions(int options, int &xMode, int &yMode) {
    constexpr int kBothAxes = 112;
    if ((options & kBothAxes) != 0) {
        xMode = yMode = options & kBothAxes;
        return;
    }
    static constexpr int kModes[4] = {KVXF_MODE_NEAREST, KVXF_MODE_CENTRE, KVXF_MODE_NEAREST_OUTER,
                                      KVXF_MODE_COVERING};
    xMode = kModes[options & 3];
    yMode = kModes[(options >> 2) & 3];
}

namespace {

// Points and rectangles are mapped in a copy, so a throw on one axis leaves the caller's value whole.
// Map is called as map(factor, coordinate or range, mode); the double forms ignore the mode.
template <typename Point, typename Map>
void mapPoint(Point &p, const XFFACT &fx, int xMode, const XFFACT &fy, int yMode, Map map) {
    Point mapped = p;
    map(fx, mapped.x, xMode);
    map(fy, mapped.y, yMode);
    p = mapped;
}

// Callers must name Range, as it cannot be deduced: KV_RANGE for integer edges, KV_RANGED for
// doubles.
template <typename Range, typename Rect, typename Map>
void mapRect(Rect &r, const XFFACT &fx, int xMode, const XFFACT &fy, int yMode, Map map) {
    Range horizontal{r.left, r.right}, vertical{r.top, r.bottom};
    map(fx, horizontal, xMode);
    map(fy, vertical, yMode);
    r = Rect{horizontal.first, vertical.first, horizontal.second, vertical.second};
}

constexpr auto forward = [](const XFFACT &f, auto &v, int mode) { f.XForm(v, mode); };
constexpr auto backward = [](const XFFACT &f, auto &v, int mode) { f.RevXForm(v, mode); };
constexpr auto forwardExact = [](const XFFACT &f, auto &v, int) { f.XForm(v); };
constexpr auto backwardExact = [](const XFFACT &f, auto &v, int) { f.RevXForm(v); };

} // namespace

void KVXFORM::XForm(POINT &p, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    mapPoint(p, x_, xMode, y_, yMode, forward);
}

void KVXFORM::RevXForm(POINT &p, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    mapPoint(p, x_, xMode, y_, yMode, backward);
}

void KVXFORM::XForm(RECT &r, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    mapRect<KV_RANGE>(r, x_, xMode, y_, yMode, forward);
}

void KVXFORM::RevXForm(RECT &r, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    mapRect<KV_RANGE>(r, x_, xMode, y_, yMode, backward);
}

void KVXFORM::XForm(KV_POINTD &p) const {
    mapPoint(p, x_, 0, y_, 0, forwardExact);
}

void KVXFORM::RevXForm(KV_POINTD &p) const {
    mapPoint(p, x_, 0, y_, 0, backwardExact);
}

void KVXFORM::XForm(KV_RECTD &r) const {
    mapRect<KV_RANGED>(r, x_, 0, y_, 0, forwardExact);
}

void KVXFORM::RevXForm(KV_RECTD &r) const {
    mapRect<KV_RANGED>(r, x_, 0, y_, 0, backwardExact);
}

int KVXFORM::shift(int32_t sx, int32_t sy) {
    // Both shifts run before the test; joining the calls with && would leave y unshifted after an
    // inexact x.
    int exactX = shiftx(sx);
    int exactY = shifty(sy);
    return exactX && exactY;
}

const KVXFORM &KVXFORM::operator*=(const KVXFORM &t) {
    // The product is complete before the assignment, so a throw while composing leaves this
    // transform unchanged.
    return *this = *this * t;
}

KVXFORM operator*(const KVXFORM &s, const KVXFORM &t) {
    return KVXFORM(s.x_ * t.x_, s.y_ * t.y_);
}

KVXFORM operator/(int one, const KVXFORM &t) {
    return KVXFORM(one / t.x_, one / t.y_);
}

int operator==(const KVXFORM &s, const KVXFORM &t) {
    int sameX = s.x_ == t.x_;
    int sameY = s.y_ == t.y_;
    return sameX && sameY;
}

int operator!=(const KVXFORM &s, const KVXFORM &t) {
    return !(s == t);
}
