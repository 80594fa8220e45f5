#include "mask_ramp.h"

#include <algorithm>

namespace kvfrg {

namespace {

// Window minima of every run of n samples along a line (van Herk / Gil-Werman): out[i] is the
// smallest of in[i .. i + n - 1], for i from 0 to len - n. Costs three comparisons per sample
// whatever n is.
void SlidingMin(const uint8_t *in, std::ptrdiff_t step, int len, int n, uint8_t *out, std::ptrdiff_t outStep,
                std::vector<uint8_t> &prefix, std::vector<uint8_t> &suffix) {
    prefix.resize(std::size_t(len));
    suffix.resize(std::size_t(len));
    for (int i = 0; i < len; ++i)
        prefix[std::size_t(i)] = (i % n == 0) ? in[i * step] : std::min(prefix[std::size_t(i - 1)], in[i * step]);
    for (int i = len - 1; i >= 0; --i)
        suffix[std::size_t(i)] = (i % n == n - 1 || i == len - 1) ? in[i * step]
                                                                   : std::min(suffix[std::size_t(i + 1)], in[i * step]);
    for (int i = 0; i + n <= len; ++i)
        out[i * outStep] = std::min(suffix[std::size_t(i)], prefix[std::size_t(i + n - 1)]);
}

} // namespace

std::vector<uint8_t> SmoothMaskRamp(const std::vector<uint8_t> &pixels, int width, int height, int n) {
    const int h = n / 2;
    const int pw = width + n - 1, ph = height + n - 1;
    // The mask padded with zeros by h on every side.
    std::vector<uint8_t> padded(std::size_t(pw) * ph, 0);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + std::size_t(y) * width, width, padded.data() + std::size_t(y + h) * pw + h);
    // Erosion: minima along rows, then along columns; the eroded mask sits at (h, h) of a
    // zero-padded plane of the same size.
    std::vector<uint8_t> rowMin(std::size_t(width) * ph), eroded(std::size_t(pw) * ph, 0);
    std::vector<uint8_t> prefix, suffix;
    for (int y = 0; y < ph; ++y)
        SlidingMin(padded.data() + std::size_t(y) * pw, 1, pw, n, rowMin.data() + std::size_t(y) * width, 1, prefix,
                   suffix);
    for (int x = 0; x < width; ++x)
        SlidingMin(rowMin.data() + x, width, ph, n, eroded.data() + std::size_t(h) * pw + h + x, pw, prefix, suffix);
    // Average: running sums along rows, then along columns.
    std::vector<uint32_t> rowSum(std::size_t(width) * ph);
    for (int y = 0; y < ph; ++y) {
        const uint8_t *line = eroded.data() + std::size_t(y) * pw;
        uint32_t *sums = rowSum.data() + std::size_t(y) * width;
        uint32_t sum = 0;
        for (int i = 0; i < n - 1; ++i)
            sum += line[i];
        for (int x = 0; x < width; ++x) {
            sum += line[x + n - 1];
            sums[x] = sum;
            sum -= line[x];
        }
    }
    std::vector<uint8_t> ramp(std::size_t(width) * height);
    std::vector<uint64_t> columns(std::size_t(width), 0);
    const uint64_t area = uint64_t(n) * uint64_t(n);
    for (int y = 0; y < n - 1; ++y)
        for (int x = 0; x < width; ++x)
            columns[std::size_t(x)] += rowSum[std::size_t(y) * width + x];
    for (int y = 0; y < height; ++y) {
        const uint32_t *add = rowSum.data() + std::size_t(y + n - 1) * width;
        const uint32_t *drop = rowSum.data() + std::size_t(y) * width;
        uint8_t *out = ramp.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            columns[std::size_t(x)] += add[x];
            out[x] = uint8_t(columns[std::size_t(x)] / area);
            columns[std::size_t(x)] -= drop[x];
        }
    }
    return ramp;
}

} // namespace kvfrg
