/*
 * Blurs an 8-bit buffer in place, columns first and then rows, and saves work where lines repeat.
 * The column pass groups equal neighbouring columns, filters only the first of each nonzero group
 * and spreads its result over the others. The row pass hands each row to a DericheRows object,
 * which works in batches and has to be flushed at the end. Both passes share one set of
 * coefficients and one scratch buffer. A raised abort flag ends the work between blocks and leaves
 * the buffer partly filtered.
 */
#include "deriche_blur.h"

#include "deriche_lines.h"
#include "deriche_rows.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace kvfrg {

namespace {

// Runs of equal columns [first, end), found in one sweep along the rows.
struct ColumnRun {
    int first, end;
};

// Column x joins the run to its left when the XOR of the two, gathered over every row, is zero. A
// single row 0 0 5 5 7 gives the runs {2, 4} and {4, 5}; the zero columns 0 and 1 form a run that
// is dropped.
std::vector<ColumnRun> NonzeroColumnRuns(const uint8_t *pixels, int width, int height, int stride) {
    std::vector<uint8_t> differs(std::size_t(width), 0), nonzero(std::size_t(width), 0);
    for (int k = 0; k < height; ++k) {
        const uint8_t *row = pixels + std::ptrdiff_t(k) * stride;
        for (int x = 0; x < width; ++x)
            nonzero[std::size_t(x)] |= row[x];
        for (int x = 1; x < width; ++x)
            differs[std::size_t(x)] |= row[x] ^ row[x - 1];
    }
    std::vector<ColumnRun> runs;
    for (int x = 0; x < width; ++x) {
        if (x > 0 && !differs[std::size_t(x)])
            continue;
        int end = x + 1;
        while (end < width && !differs[std::size_t(end)])
            ++end;
        if (nonzero[std::size_t(x)])
            runs.push_back({x, end});
    }
    return runs;
}

// Filters the first columns of the runs [from, to), side by side: in place when they are
// neighbours, else gathered into lanes and back.
void FilterRunHeads(uint8_t *pixels, int height, int stride, const ColumnRun *from, const ColumnRun *to,
                    const DericheCoefficients &c, DericheScratch &scratch, std::vector<uint8_t> &lanes) {
    const int count = int(to - from);
    // The heads ascend without repeats, so a spread of count - 1 means they are adjacent: 7, 8 and
    // 9 spread over 2 for 3 lines.
    if (to[-1].first - from->first == count - 1) {
        FilterLines(pixels + from->first, stride, height, count, c, scratch);
        return;
    }
    lanes.resize(std::size_t(height) * count);
    for (int k = 0; k < height; ++k)
        for (int l = 0; l < count; ++l)
            lanes[std::size_t(k) * count + l] = pixels[std::ptrdiff_t(k) * stride + from[l].first];
    FilterLines(lanes.data(), count, height, count, c, scratch);
    for (int k = 0; k < height; ++k)
        for (int l = 0; l < count; ++l)
            pixels[std::ptrdiff_t(k) * stride + from[l].first] = lanes[std::size_t(k) * count + l];
}

// A line's result depends on its own samples alone, so all-zero columns stay as they are and the
// columns of a run of equal ones (the inside of a rectangle) take the result of its first.
bool FilterColumns(uint8_t *pixels, int width, int height, int stride, const DericheCoefficients &c,
                   DericheScratch &scratch, const std::atomic<bool> &abort) {
    // The runs must be found before any filtering, which alters the samples they are compared by.
    const std::vector<ColumnRun> runs = NonzeroColumnRuns(pixels, width, height, stride);
    std::vector<uint8_t> lanes;
    for (std::size_t i = 0; i < runs.size(); i += kLaneBlock) {
        const std::size_t end = std::min(runs.size(), i + kLaneBlock);
        FilterRunHeads(pixels, height, stride, runs.data() + i, runs.data() + end, c, scratch, lanes);
        if (abort.load(std::memory_order_relaxed))
            return false;
    }
    std::vector<ColumnRun> wide;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(wide),
                 [](const ColumnRun &r) { return r.end - r.first > 1; });
    if (wide.empty())
        return true;
    for (int k = 0; k < height; ++k) {
        uint8_t *row = pixels + std::ptrdiff_t(k) * stride;
        for (const ColumnRun &r : wide)
            std::memset(row + r.first + 1, row[r.first], std::size_t(r.end - r.first - 1));
    }
    return !abort.load(std::memory_order_relaxed);
}

bool FilterRows(uint8_t *pixels, int width, int height, int stride, const DericheCoefficients &c,
                DericheScratch &scratch, const std::atomic<bool> &abort) {
    DericheRows rows(pixels, width, stride, c, scratch);
    // Add stands first so that it runs for every row. The test of y covers long stretches of zero
    // or repeated rows, where Add keeps returning false and the flag would go unread.
    for (int y = 0; y < height; ++y)
        if ((rows.Add(y) || y % kLaneBlock == 0) && abort.load(std::memory_order_relaxed))
            return false;
    rows.Flush();
    return !abort.load(std::memory_order_relaxed);
}

} // namespace

bool DericheBlur(uint8_t *pixels, int width, int height, int stride, int edgeWidth,
                 const std::atomic<bool> &abort) {
    const DericheCoefficients c = MakeDericheCoefficients(edgeWidth);
    DericheScratch scratch;
    return FilterColumns(pixels, width, height, stride, c, scratch, abort) &&
           FilterRows(pixels, width, height, stride, c, scratch, abort);
}

} // namespace kvfrg
