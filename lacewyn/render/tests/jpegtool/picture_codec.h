#pragma once
// Whole pictures through the codec, for the tool and the tests.
#include "netpbm.h"

#include <pelcodo/ostream.h>

#include <cstddef>

struct CoderSettings {
    int quality = 75;
    bool singleRowLuma = true;
    bool oneQuantSegment = true;
    int densityUnit = 2;
    short xDensity = 300, yDensity = 300;
};

// Encodes every row of the picture; throws Pelcodo::Error.
void EncodePicture(Pelcodo::OStream &sink, const NetpbmImage &image, const CoderSettings &settings);
// Decodes a whole stream; throws Pelcodo::Error.
NetpbmImage DecodePicture(const void *data, std::size_t size);
