#pragma once
// The line filter of the Deriche blur: both recursive sums of a line of bytes, added, rounded
// and written back. Every line's result depends on its own samples alone, whichever lines are
// filtered beside it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvfrg {

struct DericheCoefficients {
    double p[5], q[5], d[5], e[5], f[5];
};

// The coefficients of the Gaussian that falls to 1/255 at |edgeWidth / 10| + 1 pixels.
DericheCoefficients MakeDericheCoefficients(int edgeWidth);

// Working arrays for FilterLines, kept between calls so that lines allocate nothing.
struct DericheScratch {
    std::vector<double> causal, anti;
};

// Filters `lanes` interleaved lines of n samples in place: sample k of lane l is at
// data[k * step + l].
void FilterLines(uint8_t *data, std::ptrdiff_t step, int n, int lanes, const DericheCoefficients &c,
                 DericheScratch &scratch);

} // namespace kvfrg
