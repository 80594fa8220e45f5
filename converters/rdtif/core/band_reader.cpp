/*
 * Turns stored strips or tiles into finished output rows by one of two routes, fixed at
 * construction. The direct assemblies copy bytes from the source straight into the band, while the
 * decoded one runs a row decoder for each tile column of each plane and, where samples must be
 * regrouped, collects the decoded rows before converting them. Both routes end in the same
 * in-place colour transform. The decoders and the direct read position carry over from one row to
 * the next, which is why bands are accepted only in sequence.
 */
#include "band_reader.h"

#include "failure.h"
#include "row_filters.h"

#include <algorithm>

namespace rdtif {

BandReader::BandReader(const Picture &picture, ByteSource &source, uint32_t rowsPerBand)
    : picture_(picture), source_(source), rowsPerBand_(rowsPerBand) {
    const Picture &p = picture_;
    if (p.transform == Transform::YCbCr)
        yCbCr_ = yCbCrConstants(p.lumaCoefficients);
    if (p.assembly != Assembly::Decoded) {
        // Only contiguous data uses this running position: the first offset is enough because
        // later strips are read as its continuation.
        directPosition_ = p.offsets.front();
        return;
    }
    // A full-width row crosses every tile column, so each column of each plane keeps its own
    // decoder open at its own place in the data. Three columns and two planes need six.
    const size_t count = size_t(p.tilesAcross) * p.planes;
    // Dividing the budget, rather than multiplying the count, keeps the test from overflowing.
    if (count > kDecoderBudget / decoderFootprint(p))
        fail(kOutOfMemory);
    decoders_.reserve(count);
    for (size_t i = 0; i < count; ++i)
        decoders_.push_back(makeDecoder(p, source_));
    // When no converter is needed planeRows_ stays empty, and readDecodedRow takes that as the
    // sign to decode straight into the output row.
    if (p.converter != PixelConverter::None)
        planeRows_.assign(p.planes, std::vector<uint8_t>(p.tileRowBytes * p.tilesAcross));
}

void BandReader::readBand(uint32_t firstRow, uint32_t rows, uint8_t *band) {
    const Picture &p = picture_;
    if (p.transform == Transform::Lab)
        fail(kLabUnsupported);
    // The order test comes first: nextRow_ never passes the height, so once firstRow equals it the
    // subtraction cannot wrap.
    if (firstRow != nextRow_ || rows == 0 || rows > rowsPerBand_ || rows > p.height - firstRow)
        fail(kUnknownError);
    if (p.assembly == Assembly::Decoded) {
        for (uint32_t r = 0; r < rows; ++r)
            readDecodedRow(firstRow + r, band + size_t(r) * p.outputRowBytes);
    } else {
        readDirect(firstRow, rows, band);
        for (uint32_t r = 0; r < rows; ++r)
            transformRow(band + size_t(r) * p.outputRowBytes);
    }
    nextRow_ = firstRow + rows;
}

void BandReader::readDirect(uint32_t firstRow, uint32_t rows, uint8_t *band) {
    const Picture &p = picture_;
    const size_t rowBytes = p.outputRowBytes;
    auto readAt = [&](uint64_t offset, uint8_t *to, size_t bytes) {
        if (source_.readAt(offset, to, bytes) != bytes)
            fail(kUnexpectedEof);
    };
    // Strip byte counts, where the file gives them, bound what each strip may supply.
    for (uint32_t r = 0; r < rows;) {
        // A band may begin and end inside a strip. With 8-row strips, firstRow 6 and 5 rows, the
        // first pass takes 2 rows from strip 0 and the second takes 3 from strip 1.
        const uint32_t row = firstRow + r;
        const uint32_t inStrip = row % p.tileLength;
        const uint32_t n = std::min(rows - r, p.tileLength - inStrip);
        const size_t strip = row / p.tileLength;
        if (!p.byteCounts.empty() && uint64_t(inStrip + n) * rowBytes > p.byteCounts[strip])
            fail(kUnexpectedEof);
        if (p.assembly == Assembly::DirectPerStrip)
            readAt(p.offsets[strip] + uint64_t(inStrip) * rowBytes, band + size_t(r) * rowBytes,
                   n * rowBytes);
        r += n;
    }
    // The loop has only checked the strip sizes in this case; the whole band then comes from one
    // read.
    if (p.assembly == Assembly::DirectContiguous) {
        readAt(directPosition_, band, rows * rowBytes);
        directPosition_ += rows * rowBytes;
    }
    if (p.bits == 16 && p.bigEndian)
        swapSamples16(band, rows * rowBytes);
}

void BandReader::decodeTileRow(size_t decoder, size_t strip, bool startsStrip, uint8_t *destination) {
    const Picture &p = picture_;
    RowDecoder &d = *decoders_[decoder];
    if (startsStrip) {
        const uint64_t offset = p.offsets[strip];
        // Without byte counts the decoder may read up to the end of the file; with them it stops
        // at the end of the strip or of the file, whichever is nearer.
        uint64_t limit = source_.size();
        if (!p.byteCounts.empty())
            limit = std::min(limit, offset + p.byteCounts[strip]);
        d.restart(offset, limit);
    }
    d.decodeRow(destination, p.tileWidth, p.tileRowBytes);
    // Swapping must precede the predictor, which adds neighbouring sample values and would carry
    // between the wrong bytes otherwise.
    if (p.bits == 16 && p.bigEndian)
        swapSamples16(destination, p.tileRowBytes);
    // Planar rows hold one sample per pixel, so the left neighbour is 1 sample away; in chunky
    // rows it is samplesPerPixel away.
    if (p.compression == kLzw && p.predictor == 2)
        undoPredictor(destination, p.tileWidth, p.bits, p.planar ? 1 : p.samplesPerPixel);
}

void BandReader::readDecodedRow(uint32_t row, uint8_t *out) {
    const Picture &p = picture_;
    const bool startsStrip = row % p.tileLength == 0;
    const size_t tileRow = row / p.tileLength;
    for (uint32_t plane = 0; plane < p.planes; ++plane) {
        for (uint32_t k = 0; k < p.tilesAcross; ++k) {
            // Strips are numbered across, then down, then by plane. With 3 tiles across and 6 per
            // plane, the second tile row of plane 1 starts at 0 + 3 + 6 = 9.
            const size_t strip = k + tileRow * p.tilesAcross + plane * p.tilesPerPlane();
            uint8_t *destination = planeRows_.empty() ? out + k * p.outputTileBytes
                                                      : planeRows_[plane].data() + k * p.tileRowBytes;
            // The decoder index leaves out the tile row, because the same decoder is restarted for
            // each tile further down its column.
            decodeTileRow(size_t(plane) * p.tilesAcross + k, strip, startsStrip, destination);
        }
    }
    if (!planeRows_.empty())
        convertRow(out);
    transformRow(out);
}

void BandReader::convertRow(uint8_t *out) {
    const Picture &p = picture_;
    const uint32_t bytesPerSample = p.bits / 8;
    const size_t pixels = size_t(p.tileWidth) * p.tilesAcross;
    SampleStream streams[4];
    const size_t chunkyStep = size_t(p.samplesPerPixel) * bytesPerSample;
    // All four streams are filled, with the index held at the last sample present, so none is left
    // without data. Chunky 8-bit pixels of 3 samples give offsets 0, 1, 2, 2 and a step of 3.
    for (uint32_t i = 0; i < 4; ++i) {
        if (p.planar)
            streams[i] = {planeRows_[std::min(i, p.planes - 1)].data(), bytesPerSample};
        else
            streams[i] = {planeRows_[0].data() + std::min(i, p.samplesPerPixel - 1) * bytesPerSample,
                          chunkyStep};
    }
    if (p.converter == PixelConverter::Cmyk || p.converter == PixelConverter::CmykPlanes)
        cmykToRgb(streams, out, pixels, bytesPerSample);
    else
        gatherSamples(streams, p.keptSamples, out, pixels, bytesPerSample);
}

// Works in place over whole tiles, so the pixel count can exceed the picture width. Transforms
// without a branch here leave the row as it is.
void BandReader::transformRow(uint8_t *out) {
    const Picture &p = picture_;
    const size_t pixels = size_t(p.tileWidth) * p.tilesAcross;
    if (p.transform == Transform::InvertColour)
        invertColour(out, pixels, p.bits, p.keptSamples, p.alpha);
    else if (p.transform == Transform::YCbCr)
        yCbCrToRgb(out, pixels, p.bits / 8, p.keptSamples, yCbCr_);
}

} // namespace rdtif
