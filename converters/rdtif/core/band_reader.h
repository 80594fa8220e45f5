#pragma once

#include "picture.h"
#include "pixel_convert.h"
#include "row_decoder.h"

#include <memory>
#include <vector>

namespace rdtif {

// Delivers the picture band by band, top row first, in the announced layout.
class BandReader {
public:
    // `rowsPerBand` is the most rows any band will ask for; code 2 when the decoders of this
    // picture would take more memory than the reader allows itself.
    BandReader(const Picture &picture, ByteSource &source, uint32_t rowsPerBand);

    // Fills `rows` rows starting at `firstRow` into `band`, each announced-row bytes long. Bands
    // must follow one another from the top; code 16 otherwise.
    void readBand(uint32_t firstRow, uint32_t rows, uint8_t *band);

private:
    void readDirect(uint32_t firstRow, uint32_t rows, uint8_t *band);
    void readDecodedRow(uint32_t row, uint8_t *out);
    void decodeTileRow(size_t decoder, size_t strip, bool startsStrip, uint8_t *destination);
    void convertRow(uint8_t *out);
    void transformRow(uint8_t *out);

    const Picture &picture_;
    ByteSource &source_;
    uint32_t rowsPerBand_;
    uint32_t nextRow_ = 0;
    uint64_t directPosition_ = 0;
    std::vector<std::unique_ptr<RowDecoder>> decoders_; // plane by plane, tile column by column
    std::vector<std::vector<uint8_t>> planeRows_;       // full-width decoded rows awaiting conversion
    YCbCrConstants yCbCr_;
};

} // namespace rdtif
