/*
 * Gives the bytes in one row of a work-area type, or 0 for a type or width it refuses, which the
 * sinks take as a reason to create no picture.
 */
#include <lacewyn/input/sinks.h>

namespace lacewyn::input {

int SinkRowBytes(int type, int width) {
    if (width < 1 || width > (1 << 26))
        return 0;
    // Rounds up to whole four-byte groups: 24 bits at width 5 is 120 bits, giving 16 bytes.
    auto padded = [width](int bits) { return static_cast<int>((int64_t{bits} * width + 31) / 32 * 4); };
    switch (type) {
    case WA_1BIT:
        return padded(1);
    case WA_4BIT:
        return padded(4);
    case WA_8BIT:
    case WA_GRAY:
        return padded(8);
    case WA_RGB:
        return padded(24);
    case WA_16GRAY:
        // The 16-bit types are not padded; at the widest, 6 * 2^26 = 402653184 still fits in an
        // int.
        return 2 * width;
    case WA_48RGB:
        return 6 * width;
    default:
        return 0;
    }
}

} // namespace lacewyn::input
