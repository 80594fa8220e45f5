/*
 * Filters rows in batches and reuses the result when it recognises a repeated row. A row equal to
 * a remembered one is noted as a copy, an all-zero row is left alone, and any other waits until a
 * block is full, when Flush turns the block into lanes, filters it and writes it back. Rows are
 * overwritten in place, so comparisons use saved copies of the input. Flush must also follow the
 * last Add, or waiting rows and copies stay undone.
 */
#include "deriche_rows.h"

#include "lane_transpose.h"

#include <algorithm>
#include <cstring>

namespace kvfrg {

namespace {

bool AllZero(const uint8_t *row, int n) {
    return n == 0 || (row[0] == 0 && std::memcmp(row, row + 1, std::size_t(n) - 1) == 0);
}

// A 64-bit hash of n bytes, four words at a time.
std::uint64_t Hash(const uint8_t *p, int n) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h[4] = {1, 2, 3, 4};
    int i = 0;
    for (; i + 32 <= n; i += 32)
        for (int j = 0; j < 4; ++j) {
            std::uint64_t w;
            std::memcpy(&w, p + i + 8 * j, 8);
            h[j] = (h[j] ^ w) * kMul;
        }
    std::uint64_t all = std::uint64_t(n);
    for (; i < n; ++i)
        all = (all ^ p[i]) * kMul;
    for (const std::uint64_t part : h)
        all = (all ^ (part >> 29) ^ part) * kMul;
    return all;
}

} // namespace

DericheRows::DericheRows(uint8_t *pixels, int width, int stride, const DericheCoefficients &c,
                         DericheScratch &scratch)
    : pixels_(pixels), width_(width), stride_(stride), c_(c), scratch_(scratch),
      lastInput_(std::size_t(width)) {}

int DericheRows::Match(int y, std::uint64_t hash) const {
    const auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (std::memcmp(kept_.data() + it->second.second, Row(y), std::size_t(width_)) == 0)
            return it->second.first;
    return -1;
}

// Once kKeptRows rows are held, later ones are filtered without being kept here, which bounds the
// memory. Offsets are stored because kept_ may move as it grows.
void DericheRows::Keep(int y, std::uint64_t hash) {
    if (byHash_.size() >= kKeptRows)
        return;
    byHash_.emplace(hash, std::pair{y, kept_.size()});
    kept_.insert(kept_.end(), Row(y), Row(y) + width_);
}

bool DericheRows::Add(int y) {
    uint8_t *row = Row(y);
    if (last_ >= 0 && std::memcmp(row, lastInput_.data(), std::size_t(width_)) == 0) {
        copies_.push_back({y, last_});
        return false;
    }
    // last_ and lastInput_ survive a zero row, so equal rows on both sides of a gap still match
    // directly.
    if (AllZero(row, width_))
        return false;
    std::memcpy(lastInput_.data(), row, std::size_t(width_));
    const std::uint64_t hash = Hash(row, width_);
    last_ = Match(y, hash);
    if (last_ >= 0) {
        copies_.push_back({y, last_});
        return false;
    }
    last_ = y;
    Keep(y, hash);
    pending_.push_back(y);
    if (int(pending_.size()) < kLaneBlock)
        return false;
    Flush();
    return true;
}

void DericheRows::Flush() {
    const int count = int(pending_.size());
    if (count > 0) {
        std::vector<uint8_t *> rows(std::size_t(count), nullptr);
        std::transform(pending_.begin(), pending_.end(), rows.begin(), [this](int y) { return Row(y); });
        lanes_.resize(std::size_t(width_) * count);
        RowsToLanes(rows.data(), count, width_, lanes_.data());
        FilterLines(lanes_.data(), count, width_, count, c_, scratch_);
        LanesToRows(lanes_.data(), count, width_, rows.data());
    }
    // Copies wait until the block is filtered, as their source may be in it. A source is a
    // filtered row and not another copy, so their order does not matter.
    for (const auto &[to, from] : copies_)
        std::memcpy(Row(to), Row(from), std::size_t(width_));
    pending_.clear();
    copies_.clear();
}

} // namespace kvfrg
