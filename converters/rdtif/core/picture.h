#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rdtif {

class TiffFile;

enum Compression : uint32_t {
    kNone = 1,
    kCcittRle = 2,
    kCcittT4 = 3,
    kCcittT6 = 4,
    kLzw = 5,
    kOldJpeg = 6,
    kJpeg = 7,
    kPackBits = 32773,
};

enum Photometric : uint32_t {
    kWhiteIsZero = 0,
    kBlackIsZero = 1,
    kRgb = 2,
    kPalette = 3,
    kMask = 4,
    kSeparated = 5,
    kYCbCr = 6,
    kCieLab = 8,
};

// What the reader tells imgxio about the picture before any band is read.
struct Announcement {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t colourType = 0; // 0 grey, 2 palette, 3 RGB, 4 grey with alpha, 5 RGB with alpha
    uint16_t bitsPerPixel = 0;
    uint32_t bytesPerLine = 0;
    uint16_t allSampleBits = 0;
    uint16_t resolutionUnit = 0;
    uint32_t xResolution = 0;
    uint32_t yResolution = 0;
    uint32_t maxBandRows = 1;
};

enum class Assembly { DirectContiguous, DirectPerStrip, Decoded };
enum class PixelConverter { None, KeepSamples, Cmyk, InterleavePlanes, CmykPlanes };
enum class Transform { None, InvertColour, YCbCr, Lab };

// Everything the band assembly needs, read from one directory and derived from it.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 1;
    uint32_t compression = kNone;
    uint32_t photometric = kBlackIsZero;
    uint32_t fillOrder = 1;
    uint32_t samplesPerPixel = 1;
    uint32_t t4Options = 0;
    uint32_t predictor = 1;
    bool bigEndian = false;
    bool planar = false;
    bool tiled = false;
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    std::array<uint32_t, 6> lumaCoefficients{}; // three rationals, numerator then denominator
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> byteCounts; // empty when the file gives none usable

    uint32_t colourSamples = 1;
    bool alpha = false;       // the announced row carries one extra sample as alpha
    uint32_t keptSamples = 1; // samples per output pixel
    uint32_t planes = 1;      // decoded planes
    uint32_t tilesAcross = 1;
    uint32_t tilesDown = 1;
    size_t tileRowBytes = 0;    // one decoded tile row of one plane
    size_t outputTileBytes = 0; // one tile column's share of an output row
    size_t outputRowBytes = 0;
    Assembly assembly = Assembly::Decoded;
    PixelConverter converter = PixelConverter::None;
    Transform transform = Transform::None;
    Announcement announcement;

    size_t tilesPerPlane() const { return size_t(tilesAcross) * tilesDown; }
    bool ccitt() const { return compression == kCcittRle || compression == kCcittT4; }
};

// Reads and checks directory `image` and derives the assembly; fills `palette` (three planes of
// 256 bytes) for palette pictures. Refusals are thrown as Failure.
Picture readPicture(TiffFile &file, int image, uint8_t *palette);

// Largest memory the decoders of one read may take before the read is refused.
constexpr size_t kDecoderBudget = size_t(256) << 20;

} // namespace rdtif
