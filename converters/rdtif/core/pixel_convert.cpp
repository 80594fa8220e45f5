/*
 * Converts rows of 8-bit or 16-bit samples: picking and interleaving samples, turning CMYK into
 * RGB, inverting, and turning YCbCr into RGB. The first two write to a separate output row, the
 * others work in place. 16-bit samples are read and stored in the machine's byte order, so rows
 * must already be in that order for the arithmetic.
 */
#include "pixel_convert.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

namespace {

uint32_t load16(const uint8_t *p) {
    // Copied through memcpy because a sample's address need not be even.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void store16(uint8_t *p, int64_t v) {
    const uint16_t s = uint16_t(v);
    std::memcpy(p, &s, 2);
}

} // namespace

// Each stream has its own start and step, so one loop serves both layouts: a step of 5 drops two
// extras from 8-bit five-sample pixels, a step of 1 reads a separate plane.
void gatherSamples(const SampleStream *streams, size_t count, uint8_t *out, size_t pixels,
                   uint32_t bytesPerSample) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *in = streams[i].first;
        uint8_t *o = out + i * bytesPerSample;
        const size_t outStep = count * bytesPerSample;
        if (bytesPerSample == 1) {
            for (size_t x = 0; x < pixels; ++x, in += streams[i].step, o += outStep)
                *o = *in;
        } else {
            for (size_t x = 0; x < pixels; ++x, in += streams[i].step, o += outStep)
                std::memcpy(o, in, 2);
        }
    }
}

void cmykToRgb(const SampleStream (&cmyk)[4], uint8_t *out, size_t pixels, uint32_t bytesPerSample) {
    const uint32_t full = bytesPerSample == 1 ? 255 : 65535;
    auto sample = [&](int s, size_t x) {
        const uint8_t *p = cmyk[s].first + x * cmyk[s].step;
        return bytesPerSample == 1 ? uint32_t(*p) : load16(p);
    };
    for (size_t x = 0; x < pixels; ++x) {
        // Black scales what each ink leaves over: in 8 bits, C = 55 and K = 55 give 200 * 200 /
        // 255 = 156 for red.
        const uint64_t white = full - sample(3, x);
        for (int c = 0; c < 3; ++c) {
            const uint64_t v = (full - sample(c, x)) * white / full;
            if (bytesPerSample == 1)
                out[3 * x + c] = uint8_t(v);
            else
                store16(out + 6 * x + 2 * c, int64_t(v));
        }
    }
}

void invertColour(uint8_t *row, size_t pixels, uint32_t bits, uint32_t samples, bool alpha) {
    if (bits < 8 || !alpha) {
        // Inverting bytes inverts samples of any depth, so the whole row is done at once, padding
        // bits included.
        const size_t bytes = (size_t(bits) * samples * pixels + 7) / 8;
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(~row[i]);
        return;
    }
    const size_t sampleBytes = bits / 8;
    // Alpha is the last sample and stays as it is.
    const size_t colourBytes = (samples - 1) * sampleBytes;
    const size_t pixelBytes = samples * sampleBytes;
    for (size_t x = 0; x < pixels; ++x, row += pixelBytes)
        for (size_t i = 0; i < colourBytes; ++i)
            row[i] = uint8_t(~row[i]);
}

YCbCrConstants yCbCrConstants(const std::array<uint32_t, 6> &c) {
    // LR = c0/c1, LG = c2/c3, LB = c4/c5; each constant is its exact quotient truncated. Odd
    // coefficients are clamped so that no product below can overflow.
    constexpr double kLimit = double(int64_t(1) << 40);
    auto quotient = [&](double numerator, double denominator) {
        return int64_t(std::clamp(numerator / denominator, -kLimit, kLimit));
    };
    const double r0 = c[0], r1 = c[1], g0 = c[2], g1 = c[3], b0 = c[4], b1 = c[5];
    YCbCrConstants k;
    // The factors are scaled by 256. The default coefficients give kr 358, kb 453, ky 436, krg 130
    // and kbg 49.
    k.kr = quotient(512 * r1 - 512 * r0, r1);
    k.kb = quotient(512 * b1 - 512 * b0, b1);
    k.ky = quotient(256 * g1, g0);
    k.krg = quotient(256 * r0 * g1, r1 * g0);
    k.kbg = quotient(256 * b0 * g1, b1 * g0);
    return k;
}

void yCbCrToRgb(uint8_t *row, size_t pixels, uint32_t bytesPerSample, uint32_t samples,
                const YCbCrConstants &k) {
    const bool wide = bytesPerSample == 2;
    const int64_t centre = wide ? 32767 : 128;
    const int64_t top = wide ? 65535 : 255;
    const size_t pixelBytes = size_t(samples) * bytesPerSample;
    for (size_t x = 0; x < pixels; ++x, row += pixelBytes) {
        const int64_t y = wide ? load16(row) : row[0];
        const int64_t cb = wide ? load16(row + 2) : row[1];
        const int64_t cr = wide ? load16(row + 4) : row[2];
        // Green is derived from red and blue before clamping; clamped values would shift it. With
        // the default factors, Y = 100, Cb = 128, Cr = 192 gives r = 189, b = 100 and g = 14130 /
        // 256 = 55.
        const int64_t r = y + k.kr * (cr - centre) / 256;
        const int64_t b = y + k.kb * (cb - centre) / 256;
        const int64_t g = (k.ky * y - k.krg * r - k.kbg * b) / 256;
        const int64_t rgb[3] = {std::clamp<int64_t>(r, 0, top), std::clamp<int64_t>(g, 0, top),
                                std::clamp<int64_t>(b, 0, top)};
        for (int i = 0; i < 3; ++i) {
            if (wide)
                store16(row + 2 * i, rgb[i]);
            else
                row[i] = uint8_t(rgb[i]);
        }
    }
}

} // namespace rdtif
