#pragma once
#include <kvwa/work_area.h>

#include <cstdint>

// Row-level pixel combination shared by the rectangle copy. Every function treats count <= 0 as
// nothing to do and gives the result as if the whole source run had been read before the first
// write, so runs that overlap inside one row buffer are safe.
namespace KvWA2000::rows {

// One-bit rows, most significant bit first. Destination bits outside the run keep their values.
void CombineBits(uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count, int code);

// Eight-bit pixels: the code is applied to each of the eight bit positions of every byte.
void CombineBytes(uint8_t *dst, const uint8_t *src, int64_t count, int code);

// Four-bit rows, high nibble first. The other nibble of a partly covered byte keeps its value.
void CopyNibbles(uint8_t *dst, int64_t dstNibble, const uint8_t *src, int64_t srcNibble, int64_t count);

} // namespace KvWA2000::rows
