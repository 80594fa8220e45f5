#include <lacewyn/document/model/layer.h>

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>
#include <platform/kvdith/nearest_grid.h>

#include <cstring>
#include <string>

namespace lacewyn {

namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// The largest floss byte and the largest kind byte over a row of cells, empty ones included.
// 48 bytes (16 cells) at a time in three 16-byte lanes, so each byte position keeps to one field.
std::pair<uint8_t, uint8_t> RowMaxima(const uint8_t *cells, int count) {
    constexpr int kBlock = 48;
    Bytes16 lanes[3] = {};
    const int bytes = 3 * count;
    int i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        for (int lane = 0; lane < 3; ++lane) {
            Bytes16 chunk;
            std::memcpy(&chunk, cells + i + 16 * lane, sizeof chunk);
            lanes[lane] = lanes[lane] > chunk ? lanes[lane] : chunk;
        }
    }
    uint8_t largest[kBlock];
    std::memcpy(largest, lanes, sizeof largest);
    for (int j = 0; i + j < bytes; ++j)
        largest[j] = std::max(largest[j], cells[i + j]);
    uint8_t floss = 0, kind = 0;
    for (int j = 0; j < kBlock; j += 3) {
        floss = std::max(floss, largest[j]);
        kind = std::max(kind, largest[j + 1]);
    }
    return {floss, kind};
}

bool IsSplit(const uint8_t *cell) {
    return !(cell[1] & kEmptyBit) && (cell[1] >> 1) >= kFirstSplitKind;
}

} // namespace

void CLayer::RemapToFlosses(const CStitchParams &old, const CStitchParams &now) {
    if (now.flosses.empty())
        return;
    std::vector<PALETTEENTRY> palette;
    for (const CFlossColor &floss : now.flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    // Built once: old index to new index. Cell bytes index it directly.
    std::array<uint8_t, 256> map{};
    const int oldCount = std::min(old.FlossCount(), 256);
    for (int i = 0; i < oldCount; ++i) {
        const CFlossColor &floss = old.flosses[static_cast<size_t>(i)];
        map[static_cast<size_t>(i)] =
            static_cast<uint8_t>(GetNearestPaletteIndex(palette, floss.red, floss.green, floss.blue));
    }
    // Every index is checked before anything changes, so a bad one leaves the layer as it was.
    auto check = [&](int index) {
        if (index < 0 || index >= oldCount)
            throw InvalidArgument("floss index " + std::to_string(index) + " outside the old floss list");
    };
    if (textLayer && textFloss >= 0)
        check(textFloss);
    for (const auto &stitch : backStitches)
        if (stitch->floss != -1)
            check(stitch->floss);
    for (const auto &knot : knots)
        if (knot->floss != -1)
            check(knot->floss);
    const int width = GridWidth();
    const int height = GridHeight();
    bool anySplit = false;
    if (first) {
        const auto firstRead = first->GetReadAccess();
        // A quick look over every cell, empty ones included: when no byte could be a bad floss
        // or a split kind, no cell needs a closer look.
        uint8_t largestFloss = 0, largestKind = 0;
        for (int y = 0; y < height; ++y) {
            const auto [floss, kind] = RowMaxima(firstRead->GetReadRow(y), width);
            largestFloss = std::max(largestFloss, floss);
            largestKind = std::max(largestKind, kind);
        }
        const bool mayHoldBadFloss = largestFloss >= oldCount;
        anySplit = (largestKind >> 1) >= kFirstSplitKind;
        const auto secondRead = second->GetReadAccess();
        for (int y = 0; (mayHoldBadFloss || anySplit) && y < height; ++y) {
            const uint8_t *cells = firstRead->GetReadRow(y);
            const uint8_t *quarters = secondRead->GetReadRow(y);
            for (int x = 0; x < width; ++x) {
                const uint8_t *cell = cells + 3 * x;
                if (!(cell[1] & kEmptyBit))
                    check(cell[0]);
                if (IsSplit(cell)) // the second grid means something only for the split kinds
                    for (int q = 0; q < 3; ++q)
                        check(quarters[3 * x + q]);
            }
        }
    }
    if (first) {
        auto firstWrite = first->GetAccess();
        auto secondWrite = second->GetAccess();
        for (int y = 0; y < height; ++y) {
            uint8_t *cells = firstWrite->GetWriteRow(y);
            for (int x = 0; x < width; ++x) {
                uint8_t *cell = cells + 3 * x;
                cell[0] = (cell[1] & kEmptyBit) ? cell[0] : map[cell[0]];
            }
            for (int x = 0; anySplit && x < width; ++x) {
                if (IsSplit(cells + 3 * x)) {
                    uint8_t *quarters = secondWrite->GetWriteRow(y) + 3 * x;
                    for (int q = 0; q < 3; ++q)
                        quarters[q] = map[quarters[q]];
                }
            }
        }
    }
    if (textLayer && textFloss >= 0)
        textFloss = map[static_cast<size_t>(textFloss)];
    for (auto &stitch : backStitches)
        if (stitch->floss != -1)
            stitch->floss = map[static_cast<size_t>(stitch->floss)];
    for (auto &knot : knots)
        if (knot->floss != -1)
            knot->floss = map[static_cast<size_t>(knot->floss)];
}

} // namespace lacewyn
