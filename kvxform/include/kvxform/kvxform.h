#pragma once
// A transform: one exact rational factor per axis.
#include <kvxform/export.h>
#include <kvxform/xffact.h>
#include <platform/win32/records.h>

class KVXFORM_API KVXFORM {
public:
    // The identity on both axes.
    KVXFORM();
    // The map that takes rectangle `from` onto rectangle `to`, edge to edge.
    KVXFORM(const RECT &from, const RECT &to);

    // The options word gives each axis its rounding mode (ExtractOptions).
    void XForm(POINT &p, int options) const;
    void RevXForm(POINT &p, int options) const;
    void XForm(RECT &r, int options) const;
    void RevXForm(RECT &r, int options) const;
    void XForm(KV_POINTD &p) const;
    void RevXForm(KV_POINTD &p) const;
    void XForm(KV_RECTD &r) const;
    void RevXForm(KV_RECTD &r) const;

    const XFFACT &GetXFactor() const { return x_; }
    const XFFACT &GetYFactor() const { return y_; }

    // Answers 1 when both axes stayed exact, else 0.
    int shift(int32_t sx, int32_t sy);
    int shiftx(int32_t sx) { return x_.shift(sx); }
    int shifty(int32_t sy) { return y_.shift(sy); }

    // Per-axis composition, t applied first.
    const KVXFORM &operator*=(const KVXFORM &t);

    friend KVXFORM_API KVXFORM operator*(const KVXFORM &s, const KVXFORM &t);
    friend KVXFORM_API KVXFORM operator/(int one, const KVXFORM &t);
    friend KVXFORM_API int operator==(const KVXFORM &s, const KVXFORM &t);
    friend KVXFORM_API int operator!=(const KVXFORM &s, const KVXFORM &t);
    friend struct KvxformInspector;

private:
    KVXFORM(const XFFACT &x, const XFFACT &y) : x_(x), y_(y) {}
    KVXFORM_LOCAL static void ExtractOptions(int options, int &xMode, int &yMode);

    XFFACT x_;
    XFFACT y_;
};

KVXFORM_API KVXFORM operator*(const KVXFORM &s, const KVXFORM &t);
KVXFORM_API KVXFORM operator/(int one, const KVXFORM &t);
KVXFORM_API int operator==(const KVXFORM &s, const KVXFORM &t);
KVXFORM_API int operator!=(const KVXFORM &s, const KVXFORM &t);
