#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rdtif {

// Where one sample of the first pixel lies and how far the next pixel's is.
struct SampleStream {
    const uint8_t *first = nullptr;
    size_t step = 0;
};

// Interleaves `count` sample streams into `out`, pixel by pixel.
void gatherSamples(const SampleStream *streams, size_t count, uint8_t *out, size_t pixels,
                   uint32_t bytesPerSample);

// Red, green, blue from cyan, magenta, yellow and black streams, with integer division.
void cmykToRgb(const SampleStream (&cmyk)[4], uint8_t *out, size_t pixels, uint32_t bytesPerSample);

// Inverts the colour samples of a row; the alpha sample (the last of `samples`) keeps its value.
void invertColour(uint8_t *row, size_t pixels, uint32_t bits, uint32_t samples, bool alpha);

// Integer constants of the YCbCr to RGB conversion, from three rational luma coefficients.
struct YCbCrConstants {
    int64_t kr = 0, kb = 0, ky = 0, krg = 0, kbg = 0;
};
YCbCrConstants yCbCrConstants(const std::array<uint32_t, 6> &coefficients);

// Replaces Y, Cb, Cr by red, green, blue in every pixel of `samples` samples.
void yCbCrToRgb(uint8_t *row, size_t pixels, uint32_t bytesPerSample, uint32_t samples,
                const YCbCrConstants &k);

} // namespace rdtif
