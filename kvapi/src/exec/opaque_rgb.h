#pragma once
// Storing and mixing opaque processed 24-bit values (R, G, B, transparency in bytes 0-3) into the
// work area's blue, green, red bytes, several pixels at a time.
#include <cstdint>

namespace kvapi::exec {

// Stores groups of kOpaqueRgbGroup values from the start for as long as every value of a group
// has transparency 0; answers how many values were stored, a multiple of the group.
inline constexpr int kOpaqueRgbGroup = 8;
int StoreOpaqueRgb(const uint32_t *values, uint8_t *out, int count);

// Mixes groups of kOpaqueRgbMixGroup values from the start into the pixels by their edge weights,
// old := (e old + (255 - e) new) / 255, for as long as every value of a group has transparency 0;
// answers how many were mixed, a multiple of the group (0 where the processor cannot).
inline constexpr int kOpaqueRgbMixGroup = 4;
int MixOpaqueRgb(const uint32_t *values, const uint8_t *edge, uint8_t *out, int count);

} // namespace kvapi::exec
