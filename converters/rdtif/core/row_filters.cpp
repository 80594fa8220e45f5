/*
 * Works on decoded rows in place: one function swaps 16-bit samples, the other turns stored
 * differences back into sample values. undoPredictor picks a loop by bit depth, and each loop
 * carries the already restored previous pixel forward, so pixels must be handled from left to
 * right. Sums wrap at the sample's width.
 */
#include "row_filters.h"

#include <cstring>

namespace rdtif {

void swapSamples16(uint8_t *row, size_t bytes) {
    // An odd last byte has no partner and stays as it is.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const uint8_t t = row[i];
        row[i] = row[i + 1];
        row[i + 1] = t;
    }
}

namespace {

// The leftmost pixel is the top bit. Stored bits 1,0,1,1 become 1,1,0,1, since each is combined
// with the restored bit before it.
void accumulateBits(uint8_t *row, uint32_t width) {
    unsigned previous = 0;
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t &byte = row[x >> 3];
        const unsigned shift = 7 - (x & 7);
        const unsigned bit = ((byte >> shift) & 1) ^ previous;
        byte = uint8_t((byte & ~(1u << shift)) | bit << shift);
        previous = bit;
    }
}

void accumulateNibbles(uint8_t *row, uint32_t width) {
    unsigned previous = 0;
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t &byte = row[x >> 1];
        const unsigned shift = (x & 1) ? 0 : 4;
        // The high nibble comes first and sums wrap at 16: byte 3F becomes 32, because F + 3 is 18
        // and keeps 2.
        const unsigned nibble = (((byte >> shift) & 0xF) + previous) & 0xF;
        byte = uint8_t((byte & ~(0xFu << shift)) | nibble << shift);
        previous = nibble;
    }
}

// The running sums stay in registers: through memory every sample would wait for the store of the
// one it adds.
template <uint32_t Stride> void accumulateBytes(uint8_t *row, size_t samples) {
    uint8_t sum[Stride];
    // The first pixel is stored whole and seeds the sums, so the row must hold at least one pixel.
    std::memcpy(sum, row, Stride);
    for (size_t i = Stride; i + Stride <= samples; i += Stride)
        for (uint32_t k = 0; k < Stride; ++k)
            row[i + k] = sum[k] = uint8_t(sum[k] + row[i + k]);
}

} // namespace

void undoPredictor(uint8_t *row, uint32_t width, uint32_t bits, uint32_t stride) {
    const size_t samples = size_t(width) * stride;
    switch (bits) {
    case 1:
        accumulateBits(row, width);
        break;
    case 4:
        accumulateNibbles(row, width);
        break;
    case 8:
        // An empty row must leave here, since accumulateBytes copies a first pixel without
        // checking for one.
        if (width == 0)
            break;
        if (stride == 1)
            accumulateBytes<1>(row, samples);
        else if (stride == 3)
            accumulateBytes<3>(row, samples);
        else if (stride == 4)
            accumulateBytes<4>(row, samples);
        else
            for (size_t i = stride; i < samples; ++i)
                row[i] = uint8_t(row[i] + row[i - stride]);
        break;
    case 16:
        for (size_t i = stride; i < samples; ++i) {
            uint16_t a, b;
            // memcpy reads the samples without requiring the row to be aligned to two bytes.
            std::memcpy(&a, row + 2 * i, 2);
            std::memcpy(&b, row + 2 * (i - stride), 2);
            a = uint16_t(a + b);
            std::memcpy(row + 2 * i, &a, 2);
        }
        break;
    default:
        break;
    }
}

} // namespace rdtif
