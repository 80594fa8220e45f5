#pragma once
#include "pelcodo/error.h"
#include "pelcodo/ostream.h"

namespace Pelcodo {

// Baseline JFIF encoder fed row by row, top row first.
class Coder {
public:
    virtual ~Coder() = default;
    // Copies the next row: width * 3 bytes (red, green, blue) for colour, width bytes for grey.
    // The last row finishes the stream and calls Finish on the sink.
    virtual void WriteRow(const void *row) = 0;
};

// Writes every header segment up to and including SOS into the sink's buffer. Width and height
// must lie in 1..65535. densityUnit 2 is dots per inch, 3 dots per centimetre, anything else
// no unit. Throws Error; the sink stays the caller's and must outlive the coder.
Coder *CreateCoder(OStream *sink, int width, int height, bool colour, int quality, bool singleRowLuma,
                   bool oneQuantSegment, int densityUnit, short xDensity, short yDensity);

// Destroys the coder (null allowed) without writing anything.
void DeleteCoder(Coder *coder);

} // namespace Pelcodo
