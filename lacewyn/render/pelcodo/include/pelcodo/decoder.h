#pragma once
#include "pelcodo/error.h"
#include "pelcodo/istream.h"

namespace Pelcodo {

// Baseline JPEG decoder handing out rows top first.
class Decoder {
public:
    virtual ~Decoder() = default;
    // The next row: width * 3 bytes for colour, width bytes for grey. Valid until the next call;
    // asking for more rows than the height throws Error.
    virtual const void *ReadRow() = 0;
};

// Reads the stream up to the start of the scan and fills every out-argument that is not null.
// densityUnit is 0 without a JFIF segment, else 1 (no unit), 2 (per inch) or 3 (per cm).
// Throws Error for malformed or unsupported streams.
Decoder *CreateDecoder(IStream *source, unsigned *width, unsigned *height, bool *colour, int *densityUnit,
                       short *xDensity, short *yDensity);

// Destroys the decoder (null allowed); read-ahead bytes of the scan go back to the stream.
void DeleteDecoder(Decoder *decoder);

} // namespace Pelcodo
