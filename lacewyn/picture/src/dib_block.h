#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lacewyn {

// A zeroed packed DIB with its header filled in and room for `tableEntries` colours. Throws
// std::invalid_argument when the image would not fit a DIB's 32-bit size field.
std::vector<uint8_t> NewDibBlock(int width, int height, int bitsPerPixel, size_t tableEntries);

} // namespace lacewyn
