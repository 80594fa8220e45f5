/*
 * Gives 32-bit integers whose arithmetic throws instead of wrapping, so a result that is returned
 * is exact. The compiler's overflow builtins compute and test in one step, without first running
 * into signed overflow.
 */
#include <kvxform/olong.h>

#include <limits>

int32_t uolong::toSigned() const {
    // 2147483647 passes, 2147483648 throws.
    if (v_ > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        throw xfol_castoverflow();
    return static_cast<int32_t>(v_);
}

uolong operator*(uolong l, uolong r) {
    uint32_t product;
    if (__builtin_mul_overflow(l.v_, r.v_, &product))
        throw xfol_addoverflow();
    return uolong(product);
}

olong operator+(olong l, olong r) {
    int32_t sum;
    if (__builtin_add_overflow(l.v_, r.v_, &sum))
        throw xfol_addoverflow();
    return olong(sum);
}

olong operator-(olong l, olong r) {
    int32_t difference;
    if (__builtin_sub_overflow(l.v_, r.v_, &difference))
        throw xfol_addoverflow();
    return olong(difference);
}

olong operator*(olong l, olong r) {
    int32_t product;
    if (__builtin_mul_overflow(l.v_, r.v_, &product))
        throw xfol_addoverflow();
    return olong(product);
}

olong olong::operator-() const {
    // The negation of -2147483648 is 2147483648, one more than int32_t can hold.
    if (v_ == std::numeric_limits<int32_t>::min())
        throw xfol_unaryminusoverflow();
    return olong(-v_);
}
