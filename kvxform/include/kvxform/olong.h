#pragma once
// Overflow-checked 32-bit integers: the factor's fields are Windows' 32-bit long and unsigned long,
// and every step that builds a factor must notice when it leaves that range.
#include <cstdint>
#include <kvxform/exceptions.h>

class olong;

class uolong {
public:
    constexpr uolong(uint32_t v = 0) : v_(v) {}
    constexpr uint32_t value() const { return v_; }
    // The signed view; throws xfol_castoverflow above 2^31 - 1.
    int32_t toSigned() const;

    friend uolong operator*(uolong l, uolong r);

private:
    uint32_t v_;
};

class olong {
public:
    constexpr olong(int32_t v = 0) : v_(v) {}
    constexpr int32_t value() const { return v_; }
    // Magnitude as an unsigned value, exact even for the most negative value.
    constexpr uint32_t magnitude() const {
        return v_ < 0 ? 0u - static_cast<uint32_t>(v_) : static_cast<uint32_t>(v_);
    }

    friend olong operator+(olong l, olong r);
    friend olong operator-(olong l, olong r);
    friend olong operator*(olong l, olong r);
    olong operator-() const;
    friend constexpr bool operator==(olong l, olong r) { return l.v_ == r.v_; }

private:
    int32_t v_;
};
