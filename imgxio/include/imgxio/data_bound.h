#pragma once
// How many pixels a file's data can describe at most, for the formats whose coding has a fixed
// limit. A decoder fills a picture of the declared size whatever the data holds, so a tiny file
// declaring a huge picture would cost seconds and hundreds of megabytes before failing.
#include <cstdint>
#include <string_view>

namespace imgxio {

// GIF's LZW codes are at most 12 bits and a code stands for at most 4096 pixels.
inline constexpr uint64_t kGifMostPixelsPerByte = 4096 * 8 / 12 + 1;

// False when a picture of width x height cannot come out of `bytes` bytes of a file of `format`
// (Qt's format name); true for formats without such a limit.
inline bool DataCanHold(std::string_view format, uint64_t width, uint64_t height, uint64_t bytes) {
    if (format != "gif")
        return true;
    return width * height <= kGifMostPixelsPerByte * bytes + 4096;
}

} // namespace imgxio
