#pragma once
// Storing opaque processed 24-bit values (R, G, B, transparency in bytes 0-3) as the work area's
// blue, green, red bytes, several pixels at a time.
#include <cstdint>

namespace kvapi::exec {

// Stores groups of kOpaqueRgbGroup values from the start for as long as every value of a group
// has transparency 0; answers how many values were stored, a multiple of the group.
inline constexpr int kOpaqueRgbGroup = 8;
int StoreOpaqueRgb(const uint32_t *values, uint8_t *out, int count);

} // namespace kvapi::exec
