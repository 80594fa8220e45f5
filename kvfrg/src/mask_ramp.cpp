#include "mask_ramp.h"

#include <algorithm>

namespace kvfrg {

namespace {

// Window minima of every run of n samples along a row (van Herk / Gil-Werman): out[i] is the
// smallest of in[i .. i + n - 1], for i from 0 to len - n. Block-wise prefix and suffix minima
// make it three comparisons per sample whatever n is.
void RowMin(const uint8_t *in, int len, int n, uint8_t *out, std::vector<uint8_t> &prefix,
            std::vector<uint8_t> &suffix) {
    prefix.resize(std::size_t(len));
    suffix.resize(std::size_t(len));
    for (int start = 0; start < len; start += n) {
        const int end = std::min(start + n, len);
        prefix[std::size_t(start)] = in[start];
        for (int i = start + 1; i < end; ++i)
            prefix[std::size_t(i)] = std::min(prefix[std::size_t(i - 1)], in[i]);
        suffix[std::size_t(end - 1)] = in[end - 1];
        for (int i = end - 2; i >= start; --i)
            suffix[std::size_t(i)] = std::min(suffix[std::size_t(i + 1)], in[i]);
    }
    for (int i = 0; i + n <= len; ++i)
        out[i] = std::min(suffix[std::size_t(i)], prefix[std::size_t(i + n - 1)]);
}

// The same down the columns of a width by len plane, a whole row at a time so memory is read
// in order: out row i is the minimum of rows i .. i + n - 1.
void ColumnMin(const uint8_t *in, int width, int len, int n, uint8_t *out, std::ptrdiff_t outStride) {
    std::vector<uint8_t> prefix(std::size_t(width) * len), suffix(std::size_t(width) * len);
    auto row = [width](auto *plane, int y) { return plane + std::size_t(y) * width; };
    for (int start = 0; start < len; start += n) {
        const int end = std::min(start + n, len);
        std::copy_n(row(in, start), width, row(prefix.data(), start));
        for (int y = start + 1; y < end; ++y)
            for (int x = 0; x < width; ++x)
                row(prefix.data(), y)[x] = std::min(row(prefix.data(), y - 1)[x], row(in, y)[x]);
        std::copy_n(row(in, end - 1), width, row(suffix.data(), end - 1));
        for (int y = end - 2; y >= start; --y)
            for (int x = 0; x < width; ++x)
                row(suffix.data(), y)[x] = std::min(row(suffix.data(), y + 1)[x], row(in, y)[x]);
    }
    for (int y = 0; y + n <= len; ++y) {
        const uint8_t *s = row(suffix.data(), y), *p = row(prefix.data(), y + n - 1);
        uint8_t *o = out + y * outStride;
        for (int x = 0; x < width; ++x)
            o[x] = std::min(s[x], p[x]);
    }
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
        RowMin(padded.data() + std::size_t(y) * pw, pw, n, rowMin.data() + std::size_t(y) * width, prefix, suffix);
    ColumnMin(rowMin.data(), width, ph, n, eroded.data() + std::size_t(h) * pw + h, pw);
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
