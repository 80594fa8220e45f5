#pragma once
// Contours of a mask: chains of unit steps along the boundary of its selected pixels, in runs
// of up to 64 steps per code byte (bits 6-7 the direction, bits 0-5 the run length minus 1).
#include <kvfrg/kvfrg.h>

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace kvfrg {

constexpr uint8_t kNorth = 0, kWest = 64, kEast = 128, kSouth = 192;
constexpr std::size_t kMaxChainCodes = 0x4000;

struct Chain {
    bool closed = false;
    QPoint start, end;
    std::vector<uint8_t> codes;
};

// Selection test of the area's pixels in mask coordinates.
struct ContourSource {
    const uint8_t *pixels; // mask values, row by row
    int width, height;
    bool inverted;
    QRect area;      // the traced area in mask coordinates
    bool borderOff;  // the area's border counts as not selected
};

// Traces every boundary; a chain that reaches the code limit ends there and the boundary goes on
// in a new chain.
std::vector<Chain> TraceContours(const ContourSource &source);

} // namespace kvfrg
