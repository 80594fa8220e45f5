#pragma once
// The row pass of the Deriche blur. A row equal to one already filtered takes that row's
// result, since a line's result depends on its own samples alone; the distinct rows are
// filtered side by side.
#include "deriche_lines.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvfrg {

// At most this many lines are filtered side by side, so the work on one sample runs over all
// of them at once instead of waiting on the line's previous sample.
inline constexpr int kLaneBlock = 16;

class DericheRows {
public:
    DericheRows(uint8_t *pixels, int width, int stride, const DericheCoefficients &c,
                DericheScratch &scratch);

    // Takes row y, in order from the top; answers true when it filtered a block of rows.
    bool Add(int y);
    // Filters the rows taken and not filtered yet.
    void Flush();

private:
    // At most this many distinct rows keep their samples to be matched by later rows: a shape
    // has few distinct rows, and a picture with many keeps its memory bounded.
    static constexpr std::size_t kKeptRows = 1024;

    uint8_t *Row(int y) const { return pixels_ + std::ptrdiff_t(y) * stride_; }
    // An earlier distinct row with the same samples as row y, or -1.
    int Match(int y, std::uint64_t hash) const;
    void Keep(int y, std::uint64_t hash);

    uint8_t *pixels_;
    int width_, stride_;
    const DericheCoefficients &c_;
    DericheScratch &scratch_;
    // The distinct row last taken and its samples, for the runs of equal rows.
    int last_ = -1;
    std::vector<uint8_t> lastInput_;
    // Kept rows by hash: the row and the offset of its samples in kept_.
    std::unordered_multimap<std::uint64_t, std::pair<int, std::size_t>> byHash_;
    std::vector<uint8_t> kept_;
    std::vector<int> pending_;
    std::vector<std::pair<int, int>> copies_;
    std::vector<uint8_t> lanes_;
};

} // namespace kvfrg
