#pragma once
// The header of a baseline JPEG stream, read up to the start of its scan.
#include "geometry.h"
#include "tables.h"

#include "pelcodo/istream.h"

#include <array>
#include <optional>
#include <vector>

namespace Pelcodo::detail {

struct JpegHeader {
    int width = 0, height = 0;
    std::vector<Component> components;
    std::array<std::optional<QuantTable>, 4> quant;
    std::array<std::optional<HuffmanTable>, 4> dc, ac;
    unsigned restartInterval = 0;
    bool jfif = false;
    int jfifUnit = 0;
    short xDensity = 0, yDensity = 0;
    bool adobe = false;
    int adobeTransform = 0;
    bool frame = false;
    bool transform = false; // three components hold YCbCr
};

// Reads from SOI to the SOS marker (left in the stream); throws Error for anything malformed
// or unsupported.
JpegHeader ReadJpegHeader(IStream &in);

// Reads the start-of-scan segment; answers, for each scan component, the frame component it
// names with its DC and AC table ids. Throws Error unless it holds every frame component once.
struct ScanEntry {
    int component, dcTable, acTable;
};
std::vector<ScanEntry> ReadScanHeader(IStream &in, const JpegHeader &header);

} // namespace Pelcodo::detail
