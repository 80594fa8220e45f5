/*
 * Converts 16-bit RGB to Lab and back through XYZ, using fixed-point matrices and two 65536-entry
 * tables for the cube-root curve and its inverse. RgbToLab applies the matrix and then the forward
 * table, while LabToRgb looks up the inverse table first and applies the matrix last. Both read
 * the shared gMatrices, so a change of white point through the init calls affects every later
 * conversion, while the tables do not depend on it.
 */
#include "lacewyn/picture/lab_colour.h"

#include <algorithm>
#include <cmath>

namespace lacewyn {

namespace {

using RealMatrix = std::array<std::array<double, 3>, 3>;

constexpr RealMatrix kRgbToXyz = {
    {{0.412424, 0.357579, 0.180464}, {0.212656, 0.715158, 0.0721856}, {0.0193324, 0.119193, 0.950444}}};
constexpr RealMatrix kXyzToRgb = {
    {{3.24071, -1.53726, -0.498571}, {-0.969258, 1.87599, 0.0415557}, {0.0556352, -0.203996, 1.05707}}};
// Coefficients carry 13 fractional bits, which RowTimes shifts out again, so kScale must stay
// equal to 1 << kShift.
constexpr double kScale = 8192.0;
constexpr int kShift = 13;
constexpr double kLinearOffset = 0.13793103448275862; // 16 / 116

ColourMatrix Scaled(const RealMatrix &real, const double *white, bool divide) {
    ColourMatrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double coef = real[r][c];
            if (white)
                coef = divide ? coef / white[r] : coef * white[r];
            // The cast drops the fraction: 0.412424 * 8192 = 3378.57 is stored as 3378.
            m[r][c] = static_cast<int32_t>(coef * kScale);
        }
    return m;
}

// Rewritten whole by the init calls; every caller runs on the main thread.
ColourMatrices gMatrices{Scaled(kRgbToXyz, nullptr, false), Scaled(kXyzToRgb, nullptr, false)};

// Each table is made in place on its first use: a conversion to Lab never needs the way back, and
// a process touches the pages only of the table it uses.
struct ForwardTable {
    ForwardTable() {
        for (int i = 0; i < 65536; ++i) {
            const double t = i / 65535.0;
            // Below the threshold a straight line replaces the cube root, whose slope grows
            // without limit near 0.
            values[i] = t > 0.008856 ? std::pow(t, 1.0 / 3.0) : 7.787 * t + kLinearOffset;
        }
    }
    std::array<double, 65536> values;
};

struct InverseTable {
    InverseTable() {
        for (int i = 0; i < 65536; ++i) {
            // Index 32767 stands for 0 and 4096 steps make 1.0, so u runs from about -8 to 8.
            // Index 36863 gives u = 1 and an entry of 65536.
            const double u = (i - 32767) / 4096.0;
            const double cube = u * u * u;
            const double g = cube > 0.008856 ? cube : (u - kLinearOffset) / 7.787;
            // Entries for u below 16 / 116 are negative; they pass through the matrix as they are,
            // and only the final channels are clamped.
            values[i] = static_cast<int32_t>(g * 65536.0);
        }
    }
    std::array<int32_t, 65536> values;
};

const std::array<double, 65536> &Forward() {
    static const ForwardTable table;
    return table.values;
}

const std::array<int32_t, 65536> &Inverse() {
    static const InverseTable table;
    return table.values;
}

int32_t Clamp16(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 65535));
}

uint16_t ClampReal16(double v) {
    return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
}

// Three products and an arithmetic shift; 64 bits because a white-point matrix or the inverse
// table's far entries overflow 32.
int64_t RowTimes(const std::array<int32_t, 3> &row, int64_t x, int64_t y, int64_t z) {
    return (row[0] * x + row[1] * y + row[2] * z) >> kShift;
}

} // namespace

// Drops any white point set earlier by restoring the plain matrices.
void InitColorTables() {
    gMatrices = {Scaled(kRgbToXyz, nullptr, false), Scaled(kXyzToRgb, nullptr, false)};
}

void InitColorTablesWithWhite(const double white[3]) {
    gMatrices = {Scaled(kRgbToXyz, white, false), Scaled(kXyzToRgb, white, true)};
}

// Returned by value, so the caller's copy does not follow later init calls.
ColourMatrices CurrentColourMatrices() {
    return gMatrices;
}

// The span views a function-local static, so it stays valid until the program shuts down.
std::span<const double, 65536> LabForwardTable() {
    return Forward();
}
std::span<const int32_t, 65536> LabInverseTable() {
    return Inverse();
}

void RgbToLab(const RGB16 *in, LAB16 *out) {
    // Fetched ahead of the null check, so even a call with null pointers builds the table.
    const std::array<double, 65536> &forward = Forward();
    if (!in || !out)
        return;
    const ColourMatrix &m = gMatrices.rgbToXyz;
    const double fx = forward[Clamp16(RowTimes(m[0], in->R, in->G, in->B))];
    const double fy = forward[Clamp16(RowTimes(m[1], in->R, in->G, in->B))];
    const double fz = forward[Clamp16(RowTimes(m[2], in->R, in->G, in->B))];
    // L is stored times 64, so 100 becomes 6400. a and b use the same scale (500 * 64 and 200 *
    // 64) around 32767, which keeps negative values in unsigned fields.
    out->L = ClampReal16((116.0 * fy - 16.0) * 64.0);
    out->a = ClampReal16((fx - fy) * 32000.0 + 32767.0);
    out->b = ClampReal16((fy - fz) * 12800.0 + 32767.0);
}

void LabToRgb(const LAB16 *in, RGB16 *out) {
    const std::array<int32_t, 65536> &inverse = Inverse();
    if (!in || !out)
        return;
    // 1024 is the 16 of the Lab formula times 64, and the result is in 4096ths: L = 6400 gives
    // 7424 * 64 / 116 = 4096, or 1.0.
    const int32_t fy = (in->L + 1024) * 64 / 116;
    const int32_t fx = fy + (in->a - 32767) * 64 / 500;
    const int32_t fz = fy + (32767 - in->b) * 64 / 200;
    // Extreme a or b values can push the index past either end, so it is clamped before the
    // lookup.
    const int64_t x = inverse[Clamp16(int64_t{fx} + 32767)];
    const int64_t y = inverse[Clamp16(int64_t{fy} + 32767)];
    const int64_t z = inverse[Clamp16(int64_t{fz} + 32767)];
    const ColourMatrix &m = gMatrices.xyzToRgb;
    out->R = static_cast<uint16_t>(Clamp16(RowTimes(m[0], x, y, z)));
    out->G = static_cast<uint16_t>(Clamp16(RowTimes(m[1], x, y, z)));
    out->B = static_cast<uint16_t>(Clamp16(RowTimes(m[2], x, y, z)));
}

} // namespace lacewyn
