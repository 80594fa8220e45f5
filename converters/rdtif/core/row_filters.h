#pragma once

#include <cstddef>
#include <cstdint>

namespace rdtif {

// Swaps the two bytes of every 16-bit sample of `bytes` bytes.
void swapSamples16(uint8_t *row, size_t bytes);

// Undoes the horizontal predictor over `width` pixels: every sample adds the same sample of the
// previous pixel (`stride` samples back). 1-bit rows accumulate by exclusive or, 4-bit rows by
// nibble; 16-bit samples must already be in machine order.
void undoPredictor(uint8_t *row, uint32_t width, uint32_t bits, uint32_t stride);

} // namespace rdtif
