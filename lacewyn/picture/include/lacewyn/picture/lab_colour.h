#pragma once
// Fixed-point RGB to Lab over 16-bit channels. This Lab has no gamma and no white-point scaling
// (white has a = 32229): floss distances are measured in exactly this space, so it must not be
// "corrected" towards CIE Lab.
#include <array>
#include <cstdint>
#include <span>

namespace lacewyn {

struct RGB16 {
    uint16_t R;
    uint16_t G;
    uint16_t B;
};

// L = L* × 64, a = a* × 64 + 32767, b = b* × 64 + 32767, each clamped to 0..65535.
struct LAB16 {
    uint16_t L;
    uint16_t a;
    uint16_t b;
};

// Resets both conversion matrices to sRGB (D65). The Lab tables are built once per process, each
// on its first use.
void InitColorTables();
// Matrices for another white point; the Lab tables are untouched.
void InitColorTablesWithWhite(const double white[3]);
// Both pointers null only makes sure the forward table exists.
void RgbToLab(const RGB16 *in, LAB16 *out);
// Both pointers null only makes sure the inverse table exists.
void LabToRgb(const LAB16 *in, RGB16 *out);

// The process-wide tables, for callers that convert many colours and for tests.
using ColourMatrix = std::array<std::array<int32_t, 3>, 3>;
struct ColourMatrices {
    ColourMatrix rgbToXyz;
    ColourMatrix xyzToRgb;
};
ColourMatrices CurrentColourMatrices();
std::span<const double, 65536> LabForwardTable();
std::span<const int32_t, 65536> LabInverseTable();

} // namespace lacewyn
