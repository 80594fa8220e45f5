#include <kvxform/kvxform.h>

KVXFORM::KVXFORM() : x_(0, 1, 0, 1), y_(0, 1, 0, 1) {}

KVXFORM::KVXFORM(const RECT& from, const RECT& to)
    : x_(from.left, from.right, to.left, to.right), y_(from.top, from.bottom, to.top, to.bottom) {}

void KVXFORM::ExtractOptions(int options, int& xMode, int& yMode) {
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

// Points and rectangles are mapped in a copy, so a throw on one axis leaves the caller's value whole.
void KVXFORM::XForm(POINT& p, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    POINT mapped = p;
    x_.XForm(mapped.x, xMode);
    y_.XForm(mapped.y, yMode);
    p = mapped;
}

void KVXFORM::RevXForm(POINT& p, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    POINT mapped = p;
    x_.RevXForm(mapped.x, xMode);
    y_.RevXForm(mapped.y, yMode);
    p = mapped;
}

void KVXFORM::XForm(RECT& r, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    KV_RANGE horizontal{r.left, r.right}, vertical{r.top, r.bottom};
    x_.XForm(horizontal, xMode);
    y_.XForm(vertical, yMode);
    r = RECT{horizontal.first, vertical.first, horizontal.second, vertical.second};
}

void KVXFORM::RevXForm(RECT& r, int options) const {
    int xMode, yMode;
    ExtractOptions(options, xMode, yMode);
    KV_RANGE horizontal{r.left, r.right}, vertical{r.top, r.bottom};
    x_.RevXForm(horizontal, xMode);
    y_.RevXForm(vertical, yMode);
    r = RECT{horizontal.first, vertical.first, horizontal.second, vertical.second};
}

void KVXFORM::XForm(KV_POINTD& p) const {
    KV_POINTD mapped = p;
    x_.XForm(mapped.x);
    y_.XForm(mapped.y);
    p = mapped;
}

void KVXFORM::RevXForm(KV_POINTD& p) const {
    KV_POINTD mapped = p;
    x_.RevXForm(mapped.x);
    y_.RevXForm(mapped.y);
    p = mapped;
}

void KVXFORM::XForm(KV_RECTD& r) const {
    KV_RANGED horizontal{r.left, r.right}, vertical{r.top, r.bottom};
    x_.XForm(horizontal);
    y_.XForm(vertical);
    r = KV_RECTD{horizontal.first, vertical.first, horizontal.second, vertical.second};
}

void KVXFORM::RevXForm(KV_RECTD& r) const {
    KV_RANGED horizontal{r.left, r.right}, vertical{r.top, r.bottom};
    x_.RevXForm(horizontal);
    y_.RevXForm(vertical);
    r = KV_RECTD{horizontal.first, vertical.first, horizontal.second, vertical.second};
}

int KVXFORM::shift(int32_t sx, int32_t sy) {
    int exactX = shiftx(sx);
    int exactY = shifty(sy);
    return exactX && exactY;
}

const KVXFORM& KVXFORM::operator*=(const KVXFORM& t) { return *this = *this * t; }

KVXFORM operator*(const KVXFORM& s, const KVXFORM& t) { return KVXFORM(s.x_ * t.x_, s.y_ * t.y_); }

KVXFORM operator/(int one, const KVXFORM& t) { return KVXFORM(one / t.x_, one / t.y_); }

int operator==(const KVXFORM& s, const KVXFORM& t) {
    int sameX = s.x_ == t.x_;
    int sameY = s.y_ == t.y_;
    return sameX && sameY;
}

int operator!=(const KVXFORM& s, const KVXFORM& t) { return !(s == t); }
