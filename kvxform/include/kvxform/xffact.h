#pragma once
// One axis of a transform: the exact rational map x -> (a x + b) / den, kept in lowest terms.
#include <cstdint>
#include <kvxform/export.h>
#include <kvxform/olong.h>
#include <kvxform/records.h>

class KVXFORM_API XFFACT {
public:
    // The identity.
    XFFACT() : a_(1), b_(0), den_(1) {}
    // The map that takes x1 to y1 and x2 to y2; xfzerodivide when either pair is equal.
    XFFACT(int32_t x1, int32_t x2, int32_t y1, int32_t y2);
    // A rational approximation of x -> scale x + offset.
    XFFACT(double scale, double offset);

    void XForm(int32_t &x, int mode) const;
    void RevXForm(int32_t &y, int mode) const;
    void XForm(KV_RANGE &r, int mode) const;
    void RevXForm(KV_RANGE &r, int mode) const;
    void XForm(double &x) const;
    void RevXForm(double &y) const;
    void XForm(KV_RANGED &r) const;
    void RevXForm(KV_RANGED &r) const;

    int32_t anum() const { return a_.value(); }
    int32_t bnum() const { return b_.value(); }
    uint32_t den() const;
    double geta() const;
    double getb() const;

    // x -> f(x - s); answers 1 when exact, 0 when it fell back to a double approximation.
    int shift(int32_t s);

    // This becomes this composed with g (g applied first).
    const XFFACT &operator*=(const XFFACT &g);

    friend KVXFORM_API XFFACT operator*(const XFFACT &f, const XFFACT &g);
    friend KVXFORM_API XFFACT operator/(int one, const XFFACT &f);
    friend KVXFORM_API int operator==(const XFFACT &f, const XFFACT &g);
    friend KVXFORM_API int operator!=(const XFFACT &f, const XFFACT &g);

private:
    friend struct KvxformInspector;
    // Reads den as unsigned to choose stretch options, where no signed use is made of it.
    friend class KVXFSTR;

    XFFACT(olong a, olong b, uolong den) : a_(a), b_(b), den_(den) {}
    KVXFORM_LOCAL void SetFromDouble(double scale, double offset);
    int32_t signedDen() const { return den_.toSigned(); }

    olong a_;
    olong b_;
    uolong den_;
};

KVXFORM_API XFFACT operator*(const XFFACT &f, const XFFACT &g);
KVXFORM_API XFFACT operator/(int one, const XFFACT &f);
KVXFORM_API int operator==(const XFFACT &f, const XFFACT &g);
KVXFORM_API int operator!=(const XFFACT &f, const XFFACT &g);
