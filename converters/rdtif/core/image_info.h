#pragma once

#include <cstdint>
#include <string>

namespace rdtif {

class TiffFile;

// What the file-information dialog shows about one image.
struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t colourKind = 0;
    uint16_t bits = 0;
    uint16_t resolutionUnit = 0;
    uint32_t xResolution = 0;
    uint32_t yResolution = 0;
    std::string compressionName; // empty for uncompressed
};

ImageInfo describeImage(TiffFile &file, int image);

// "LZW", "PackBits", ... for a Compression value; empty for 1, "UNKNOWN" for unknown values.
const char *compressionName(uint32_t compression);

} // namespace rdtif
