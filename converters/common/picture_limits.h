#pragma once
// The largest picture a converter decodes: the size is checked against this before the format
// library or the converter allocates anything for it (the program's own readers stop at the same
// gigabyte).
#include <cstdint>

namespace converters {

inline constexpr uint64_t kMaxDecodedBytes = uint64_t{1} << 30;

inline bool DecodedSizeFits(uint64_t width, uint64_t height, uint64_t bytesPerPixel) {
    return width > 0 && height > 0 && width <= kMaxDecodedBytes && height <= kMaxDecodedBytes &&
           width * height <= kMaxDecodedBytes / bytesPerPixel;
}

} // namespace converters
