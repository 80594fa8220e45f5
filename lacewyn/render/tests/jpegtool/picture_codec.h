#pragma once
// Whole pictures through the codec, for the tool and the tests.
#include "netpbm.h"

#include <pelcodo/ostream.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>

struct CoderSettings {
    int quality = 75;
    bool singleRowLuma = true;
    bool oneQuantSegment = true;
    int densityUnit = 2;
    short xDensity = 300, yDensity = 300;
};

// Encodes every row of the picture; throws Pelcodo::Error.
void EncodePicture(Pelcodo::OStream &sink, const NetpbmImage &image, const CoderSettings &settings);
// The most samples (width × height × channels) a decode produces: a header may claim up to
// 65535 × 65535 × 3 bytes from a few bytes of file.
inline constexpr std::uint64_t kMaxDecodedSamples = std::uint64_t(1) << 30;

// Thrown before anything is allocated for a picture over kMaxDecodedSamples.
class PictureTooLarge : public std::exception {
public:
    const char *what() const noexcept override { return "picture too large"; }
};

// Decodes a whole stream; throws Pelcodo::Error or PictureTooLarge.
NetpbmImage DecodePicture(const void *data, std::size_t size);
// Decodes a stream row by row into a binary PGM or PPM file, holding one row at a time; throws
// Pelcodo::Error or PictureTooLarge (before the file is created). False when it cannot be written.
bool DecodePictureToFile(const void *data, std::size_t size, const std::filesystem::path &output);
