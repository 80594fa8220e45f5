#pragma once

#include "band_reader.h"
#include "picture.h"

#include <memory>

namespace rdtif {

// One read of one picture: the directory read and checked on construction, then bands.
class ReadSession {
public:
    // `palette` receives three planes of 256 bytes for palette pictures.
    ReadSession(std::unique_ptr<ByteSource> source, int image, uint8_t *palette);

    const Announcement &announcement() const { return picture_.announcement; }
    const Picture &picture() const { return picture_; }
    void setup(uint32_t rowsPerBand);
    void readBand(uint32_t firstRow, uint32_t rows, uint8_t *band);

private:
    std::unique_ptr<ByteSource> source_;
    Picture picture_;
    std::unique_ptr<BandReader> bands_;
};

// Number of directories in the file's chain.
int countImages(ByteSource &source);

} // namespace rdtif
