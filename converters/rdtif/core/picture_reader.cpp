/*
 * Turns one TIFF directory into a checked Picture, or fails with the reason for refusing it.
 * readPicture loads the plain values first and then runs the helpers in a fixed order, each
 * building on fields set earlier: the colour model gives the colour samples, chooseSamples the
 * planes and the converter, chooseLayout the sizes and offsets, and chooseAssembly and announce
 * draw on these. In another order they would quietly work on default values.
 */
#include "picture.h"

#include "failure.h"
#include "tags.h"
#include "tiff_file.h"

#include <imgxio/convert.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace rdtif {

namespace {

constexpr uint32_t kMaxSide = 0x7FF0;

// The entries the reader uses, by tag; a tag given twice keeps its first entry.
struct DirectoryEntries {
    std::vector<Entry> all;
    const Entry *find(uint16_t tag) const {
        for (const Entry &e : all)
            if (e.tag == tag)
                return &e;
        return nullptr;
    }
};

// An entry with a count of zero is treated like a missing one, so element 0 is never asked of an
// empty entry.
uint32_t valueOr(TiffFile &file, const DirectoryEntries &d, uint16_t tag, uint32_t fallback) {
    const Entry *e = d.find(tag);
    return e && e->count > 0 ? file.value(*e, 0) : fallback;
}

uint32_t resolution(TiffFile &file, const DirectoryEntries &d, uint16_t tag) {
    const Entry *e = d.find(tag);
    return e ? file.resolution(*e) : 0;
}

// One depth has to serve the whole pixel: 8, 8, 8 gives 8, while 5, 6, 5 is refused. A missing
// entry means 1 bit, and at most 65535 values are compared however large the count is.
uint32_t checkedBits(TiffFile &file, const DirectoryEntries &d) {
    const Entry *e = d.find(kBitsPerSample);
    if (!e || e->count == 0)
        return 1;
    file.requireValueInside(*e);
    const uint32_t first = file.value(*e, 0);
    const uint32_t n = std::min<uint32_t>(e->count, 0xFFFF);
    for (uint32_t i = 1; i < n; ++i)
        if (file.value(*e, i) != first)
            fail(kDifferentBits);
    return first;
}

// Surplus values are ignored, too few are an error. Both checks come before the vector is
// allocated, so a bad entry fails early.
std::vector<uint32_t> readArray(TiffFile &file, const Entry &e, size_t needed) {
    if (e.count < needed)
        fail(kBadTag, e.tag);
    file.requireValueInside(e);
    std::vector<uint32_t> values(needed);
    for (size_t i = 0; i < needed; ++i)
        values[i] = file.value(e, uint32_t(i));
    return values;
}

void checkColourModel(Picture &p, bool hasColorMap) {
    const bool wide = p.bits == 8 || p.bits == 16;
    switch (p.photometric) {
    case kWhiteIsZero:
    case kBlackIsZero:
    case kMask:
        p.colourSamples = 1;
        break;
    case kRgb:
    case kYCbCr:
    case kCieLab:
        p.colourSamples = 3;
        if (!wide)
            fail(kBadBitsSamples);
        break;
    case kPalette:
        p.colourSamples = 1;
        if (!hasColorMap)
            fail(kBadTag, kColorMap);
        // The palette area holds 256 entries per plane.
        if (p.bits == 16)
            fail(kUnsupportedValue, kBitsPerSample, 16);
        break;
    case kSeparated:
        p.colourSamples = 4;
        if (!wide)
            fail(kBadBitsSamples);
        break;
    default:
        fail(kUnsupportedValue, kPhotometric, p.photometric);
    }
    // Also catches a SamplesPerPixel of 0, since every model has at least one colour sample.
    if (p.samplesPerPixel < p.colourSamples)
        fail(kBadTag, kSamplesPerPixel);
    // Extra samples need whole-byte samples, because gatherSamples steps through pixels in units
    // of one or two bytes.
    if (p.samplesPerPixel > p.colourSamples && !wide)
        fail(kBadExtraSamples);
}

// Needs colourSamples from checkColourModel. The refusing cases carry no break because fail
// throws.
void checkCompression(Picture &p) {
    switch (p.compression) {
    case kNone:
    case kLzw:
    case kPackBits:
        break;
    case kCcittRle:
    case kCcittT4:
        if (p.bits != 1 || p.colourSamples != 1)
            fail(kCcittNeedsBilevel);
        break;
    case kCcittT6:
        fail(kCcitt2d);
    case kJpeg:
        fail(kJpegUnsupported);
    default:
        fail(kUnsupportedValue, kCompression, p.compression);
    }
    if (p.fillOrder == 2 && !p.ccitt())
        fail(kLsbFillOrder);
    if (p.fillOrder != 1 && p.fillOrder != 2)
        fail(kUnsupportedValue, kFillOrder, p.fillOrder);
    if (p.compression == kCcittT4) {
        // Bit 0 selects two-dimensional coding. With it refused here and values above 7 refused
        // next, 0, 2, 4 and 6 remain.
        if (p.t4Options & 1)
            fail(kCcitt2d);
        if (p.t4Options > 7)
            fail(kUnsupportedValue, kT4Options, p.t4Options);
    }
    if (p.compression == kLzw && p.predictor != 1 && p.predictor != 2)
        fail(kBadTag, kPredictor);
}

void checkSubsampling(TiffFile &file, const DirectoryEntries &d, const Picture &p) {
    if (p.photometric != kYCbCr)
        return;
    // The factors default to 2 by 2, so a YCbCr picture without the entry is refused; only an
    // explicit 1, 1 passes. A factor such as 3 is reported as a bad tag, 2 or 4 as subsampling.
    uint32_t h = 2, v = 2;
    if (const Entry *e = d.find(kYCbCrSubSampling); e && e->count > 0) {
        h = file.value(*e, 0);
        v = e->count > 1 ? file.value(*e, 1) : 2;
    }
    auto valid = [](uint32_t f) { return f == 1 || f == 2 || f == 4; };
    if (!valid(h) || !valid(v))
        fail(kBadTag, kYCbCrSubSampling);
    if (h != 1 || v != 1)
        fail(kSubsampledYCbCr);
}

void readLumaCoefficients(TiffFile &file, const DirectoryEntries &d, Picture &p) {
    // TIFF 6.0's defaults; the same when any of the six numbers is zero.
    p.lumaCoefficients = {299, 1000, 587, 1000, 114, 1000};
    const Entry *e = d.find(kYCbCrCoefficients);
    if (!e || e->count < 3 || e->type != kRational)
        return;
    file.requireValueInside(*e);
    std::array<uint32_t, 6> c{};
    for (uint32_t i = 0; i < 3; ++i)
        file.rational(*e, i, c[2 * i], c[2 * i + 1]);
    // yCbCrConstants divides by the red and blue denominators and by the green numerator, so a
    // zero there must not get through.
    if (std::find(c.begin(), c.end(), 0u) == c.end())
        p.lumaCoefficients = c;
}

// Which samples of a pixel the announced row keeps, how many planes are decoded, and how.
void chooseSamples(Picture &p) {
    const bool extras = p.samplesPerPixel > p.colourSamples;
    // Only the first extra sample can become alpha; palette and CMYK pictures drop their extras.
    p.alpha = extras && p.photometric != kPalette && p.photometric != kSeparated;
    p.keptSamples = p.colourSamples + (p.alpha ? 1 : 0);
    if (p.photometric == kSeparated)
        p.keptSamples = 3;
    // Planes past the kept ones are not decoded. Planar CMYK decodes four planes although three
    // samples are kept; a planar palette picture decodes just its index plane and needs no
    // converter.
    if (p.planar) {
        p.planes = p.colourSamples + (p.alpha ? 1 : 0);
        if (p.photometric == kSeparated)
            p.converter = PixelConverter::CmykPlanes;
        else if (p.planes > 1)
            p.converter = PixelConverter::InterleavePlanes;
    } else if (p.photometric == kSeparated) {
        p.converter = PixelConverter::Cmyk;
    } else if (p.samplesPerPixel != p.keptSamples) {
        p.converter = PixelConverter::KeepSamples;
    }
    if (p.photometric == kWhiteIsZero && !p.ccitt())
        p.transform = Transform::InvertColour;
    else if (p.photometric == kYCbCr)
        p.transform = Transform::YCbCr;
    else if (p.photometric == kCieLab)
        p.transform = Transform::Lab;
}

// Treats strips as a single column of tiles as wide as the picture, so later code has one geometry
// for both. Strips win when a directory holds both kinds of offsets. keptSamples and planes must
// be final, since the row sizes and the number of offsets depend on them.
void chooseLayout(TiffFile &file, const DirectoryEntries &d, Picture &p) {
    const Entry *strips = d.find(kStripOffsets);
    const Entry *tiles = d.find(kTileOffsets);
    const Entry *offsets = strips ? strips : tiles;
    const Entry *counts = d.find(strips ? kStripByteCounts : kTileByteCounts);
    if (strips) {
        const uint32_t rows = valueOr(file, d, kRowsPerStrip, p.height);
        if (rows == 0)
            fail(kBadTag, kRowsPerStrip);
        p.tileWidth = p.width;
        // RowsPerStrip may be far larger than the picture, for instance when everything is in one
        // strip.
        p.tileLength = std::min(rows, p.height);
    } else if (tiles) {
        p.tiled = true;
        p.tileWidth = valueOr(file, d, kTileWidth, 0);
        p.tileLength = valueOr(file, d, kTileLength, 0);
        if (p.tileWidth == 0)
            fail(kBadTag, kTileWidth);
        if (p.tileLength == 0)
            fail(kBadTag, kTileLength);
    } else {
        fail(kBadTag, kStripOffsets);
    }
    // Rounds up: a width of 1000 with 256-pixel tiles gives 1255 / 256 = 4 columns. The sum is
    // taken in 64 bits because the file's tile width may be close to the 32-bit maximum.
    p.tilesAcross = uint32_t((uint64_t(p.width) + p.tileWidth - 1) / p.tileWidth);
    p.tilesDown = (p.height - 1) / p.tileLength + 1;

    // A plane holds one sample per pixel. Rows are padded to whole bytes, so 10 one-bit pixels
    // take 17 / 8 = 2 bytes.
    const uint64_t pixelBits = uint64_t(p.planar ? 1 : p.samplesPerPixel) * p.bits;
    const uint64_t tileRow = (pixelBits * p.tileWidth + 7) / 8;
    const uint64_t outTile = (uint64_t(p.keptSamples) * p.bits * p.tileWidth + 7) / 8;
    // Tile rows that end inside a byte would shift the pixels of the next tile column.
    if (p.tiled && p.tilesAcross > 1 && (pixelBits * p.tileWidth) % 8 != 0)
        fail(kBadTag, kTileWidth);
    // Rows wider than imgxio takes are refused here; that keeps every buffer bounded.
    if (tileRow * p.tilesAcross > kConvMaxSize || outTile * p.tilesAcross > kConvMaxSize)
        fail(kBadTag, kTileWidth);
    p.tileRowBytes = size_t(tileRow);
    p.outputTileBytes = size_t(outTile);
    p.outputRowBytes = p.outputTileBytes * p.tilesAcross;

    // Planar files list all tiles of the first plane, then those of the next: 4 across, 3 down and
    // 3 planes need 36 offsets.
    const size_t needed = p.tilesPerPlane() * p.planes;
    p.offsets = readArray(file, *offsets, needed);
    for (uint32_t o : p.offsets)
        if (o >= file.fileSize())
            fail(kBadTag, offsets->tag);
    // Byte counts are optional. A list that is too short is skipped, and a single zero discards
    // the whole list, so users of byteCounts must handle an empty vector.
    if (counts && counts->count >= needed) {
        p.byteCounts = readArray(file, *counts, needed);
        if (std::find(p.byteCounts.begin(), p.byteCounts.end(), 0u) != p.byteCounts.end())
            p.byteCounts.clear();
    }
}

// Chooses direct reading only when stored rows already have the output's layout. A pending colour
// transform does not rule it out, as it changes values and not sizes.
void chooseAssembly(Picture &p) {
    const bool plain = !p.tiled && p.planes == 1 && p.compression == kNone &&
                       p.converter == PixelConverter::None && p.tileRowBytes == p.outputRowBytes;
    if (!plain) {
        p.assembly = Assembly::Decoded;
        return;
    }
    p.assembly = Assembly::DirectContiguous;
    const uint64_t stripBytes = uint64_t(p.tileRowBytes) * p.tileLength;
    // Strips of 8 rows of 100 bytes at offsets 1000, 1800 and 2600 count as contiguous; one gap or
    // swapped strip switches the picture to per-strip reading.
    for (size_t i = 1; i < p.offsets.size(); ++i)
        if (uint64_t(p.offsets[i]) != p.offsets[i - 1] + stripBytes)
            p.assembly = Assembly::DirectPerStrip;
}

// The entry is used without a null check because checkColourModel has already refused palette
// pictures that lack it. That check also limits the depth to 8 bits, so the index stays within 256
// entries per plane.
void readPalette(TiffFile &file, const DirectoryEntries &d, const Picture &p, uint8_t *palette) {
    std::memset(palette, 0, 768);
    const Entry *e = d.find(kColorMap);
    const uint32_t entries = 1u << p.bits;
    if (e->count < 3 * entries)
        fail(kBadTag, kColorMap);
    file.requireValueInside(*e);
    for (uint32_t plane = 0; plane < 3; ++plane)
        for (uint32_t i = 0; i < entries; ++i)
            palette[plane * 256 + i] = uint8_t(file.value(*e, plane * entries + i) >> 8);
}

void announce(TiffFile &file, const DirectoryEntries &d, Picture &p) {
    Announcement &a = p.announcement;
    a.width = p.width;
    a.height = p.height;
    switch (p.photometric) {
    case kPalette:
        a.colourType = 2;
        break;
    case kWhiteIsZero:
    case kBlackIsZero:
    case kMask:
        a.colourType = p.alpha ? 4 : 0;
        break;
    default:
        a.colourType = p.alpha ? 5 : 3;
    }
    // Alpha is not counted: 8-bit RGB with alpha announces 24 bits and shows its alpha through
    // colourType 5 alone.
    a.bitsPerPixel = uint16_t(p.colourSamples * p.bits);
    if (p.photometric == kSeparated)
        a.bitsPerPixel = uint16_t(3 * p.bits);
    a.bytesPerLine = uint32_t(p.outputRowBytes);
    a.allSampleBits = uint16_t(std::min<uint32_t>(p.samplesPerPixel * p.bits, 0xFFFF));
    const uint32_t unit = valueOr(file, d, kResolutionUnit, 0);
    a.resolutionUnit = uint16_t(unit >= 1 && unit <= 3 ? unit : 0);
    a.xResolution = resolution(file, d, kXResolution);
    a.yResolution = resolution(file, d, kYResolution);

    // Bands are limited by the widest row needed, which may be the decoded one before conversion.
    // At 100000 bytes a row, 0x7F000000 allows 21307 rows, or the picture height if that is
    // smaller.
    size_t widest = p.outputRowBytes;
    if (p.planar || p.converter != PixelConverter::None)
        widest = std::max(widest, p.tileRowBytes * p.tilesAcross * p.planes);
    a.maxBandRows = std::max<uint32_t>(1, std::min<uint32_t>(p.height, uint32_t(0x7F000000 / widest)));
}

} // namespace

Picture readPicture(TiffFile &file, int image, uint8_t *palette) {
    DirectoryEntries d{file.readEntries(file.findDirectory(image))};
    Picture p;
    p.bigEndian = file.bigEndian();
    p.bits = checkedBits(file, d);
    p.width = valueOr(file, d, kImageWidth, 0);
    p.height = valueOr(file, d, kImageLength, 0);
    p.compression = valueOr(file, d, kCompression, kNone);
    p.photometric = valueOr(file, d, kPhotometric, kBlackIsZero);
    p.fillOrder = valueOr(file, d, kFillOrder, 1);
    p.samplesPerPixel = valueOr(file, d, kSamplesPerPixel, 1);
    p.t4Options = valueOr(file, d, kT4Options, 0);
    p.predictor = valueOr(file, d, kPredictor, 1);
    const uint32_t planarConfiguration = valueOr(file, d, kPlanarConfiguration, 1);

    // The lower bounds also keep height - 1 in chooseLayout from wrapping round.
    if (p.width < 3 || p.width > kMaxSide)
        fail(kBadTag, kImageWidth);
    if (p.height < 3 || p.height > kMaxSide)
        fail(kBadTag, kImageLength);
    if (p.bits != 1 && p.bits != 4 && p.bits != 8 && p.bits != 16)
        fail(kUnsupportedValue, kBitsPerSample, p.bits);
    checkColourModel(p, d.find(kColorMap) != nullptr);
    // With a single sample both arrangements are the same, so PlanarConfiguration is not even
    // checked then.
    if (p.samplesPerPixel > 1 && planarConfiguration == 2)
        p.planar = true;
    else if (p.samplesPerPixel > 1 && planarConfiguration != 1)
        fail(kBadTag, kPlanarConfiguration);
    checkCompression(p);
    checkSubsampling(file, d, p);
    readLumaCoefficients(file, d, p);
    chooseSamples(p);
    chooseLayout(file, d, p);
    if (p.photometric == kPalette)
        readPalette(file, d, p, palette);
    chooseAssembly(p);
    announce(file, d, p);
    return p;
}

} // namespace rdtif
