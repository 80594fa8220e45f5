#pragma once
// The wand's 4-connected scan-line fill: clears, in a mask, the non-zero region connected to a
// seed, span by span, with its seeds on a stack.
#include <cstdint>
#include <functional>

namespace kvapi::selection {

// The address of row y (0 <= y < height) of the mask; null when it cannot be addressed.
using MaskRowAt = std::function<uint8_t *(int y)>;

// 0, or 16 when a row cannot be addressed or the stack runs out of memory.
int ScanFillClear(const MaskRowAt &row, int width, int height, int seedX, int seedY);

} // namespace kvapi::selection
