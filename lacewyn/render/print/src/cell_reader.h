#pragma once
// Reads cells of the composed stitch grid and the second plane (the other quarters' flosses of
// split kinds); a cell outside either grid cannot be read.
#include <lacewyn/document/model/stitch_cell.h>

#include <kvwa/kvwa.h>

#include <array>
#include <cstdint>

namespace lacewyn::print {

struct GridCell {
    StitchCell cell;
    std::array<uint8_t, 3> second{};
};

class CellReader {
public:
    CellReader(const KvWA2000::ReadWA *grid, const KvWA2000::ReadWA *secondPlane);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // gridRow counts up from the chart's bottom.
    bool Read(int column, int gridRow, GridCell &out) const;

    // One grid row's bytes, fetched once for all its cells; null rows read nothing.
    struct Row {
        const uint8_t *first = nullptr;
        const uint8_t *second = nullptr;
        int width = 0, secondWidth = 0;
        bool Read(int column, GridCell &out) const {
            if (!first || column < 0 || column >= width)
                return false;
            const uint8_t *p = first + 3 * column;
            out.cell = {p[0], p[1], p[2]};
            if (second && column < secondWidth)
                out.second = {second[3 * column], second[3 * column + 1], second[3 * column + 2]};
            else
                out.second = {0, 0, 0};
            return true;
        }
    };
    Row RowAt(int gridRow) const;

private:
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> grid_;
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> second_;
    int width_ = 0, height_ = 0;
    int secondWidth_ = 0, secondHeight_ = 0;
};

} // namespace lacewyn::print
