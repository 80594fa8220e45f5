#pragma once
// Smart select's edge finding on a square window of grey values: recursive Gaussian smoothing,
// a Canny detector and the search for the nearest edge pixel in rings around the centre.
#include <optional>
#include <vector>

namespace kvapi::selection {

// A square window of side * side integers, row-major.
struct EdgeWindow {
    int side = 0;
    std::vector<int> values;
    int &At(int row, int column) { return values[size_t(row) * size_t(side) + size_t(column)]; }
    int At(int row, int column) const { return values[size_t(row) * size_t(side) + size_t(column)]; }
};

// Young and van Vliet's recursive Gaussian for smoothing s (0.06 to 6), rows then columns, each
// sample rounded back to an integer after each direction.
void SmoothWindow(EdgeWindow &window, double smoothing);

// Replaces the values by the edge strengths 0..255 that hysteresis (seeds at or above high,
// followed through eight neighbours at or above low) keeps; 0 elsewhere.
void DetectEdges(EdgeWindow &window, double low, double high);

struct RingHit {
    int row;
    int column;
};
// The first value >= 128 on the rings k = 1 .. count - 1 around the centre, each scanned
// clockwise from its top-left corner; none when no ring holds one.
std::optional<RingHit> NearestEdge(const EdgeWindow &window, int count);

} // namespace kvapi::selection
