/*
 * Copies three-byte cells out of two bitmaps, checking each column and row against that bitmap's
 * own size. The constructor takes both accesses and sizes once; Read then fetches rows for a
 * single cell, while RowAt hands the row pointers over so that many cells can share one fetch.
 */
#include "cell_reader.h"

namespace lacewyn::print {

CellReader::CellReader(const KvWA2000::ReadWA *grid, const KvWA2000::ReadWA *secondPlane) {
    // Only three-byte cells are stitch cells.
    if (grid && grid->GetBPP() == 24) {
        grid_ = grid->GetReadAccess();
        width_ = grid->GetW();
        height_ = grid->GetH();
    }
    // The second plane keeps its own size, since it may be smaller than the grid.
    if (secondPlane && secondPlane->GetBPP() == 24) {
        second_ = secondPlane->GetReadAccess();
        secondWidth_ = secondPlane->GetW();
        secondHeight_ = secondPlane->GetH();
    }
}

bool CellReader::Read(int column, int gridRow, GridCell &out) const {
    if (!grid_ || column < 0 || gridRow < 0 || column >= width_ || gridRow >= height_)
        return false;
    const uint8_t *row = grid_->GetReadRow(gridRow);
    if (!row)
        return false;
    const uint8_t *p = row + 3 * column;
    out.cell = {p[0], p[1], p[2]};
    out.second = {0, 0, 0};
    // A cell the second plane lacks is still read, with zeros as its second bytes.
    if (second_ && column < secondWidth_ && gridRow < secondHeight_) {
        if (const uint8_t *q = second_->GetReadRow(gridRow))
            out.second = {q[3 * column], q[3 * column + 1], q[3 * column + 2]};
    }
    return true;
}

CellReader::Row CellReader::RowAt(int gridRow) const {
    Row row;
    if (!grid_ || gridRow < 0 || gridRow >= height_)
        return row;
    row.first = grid_->GetReadRow(gridRow);
    row.width = width_;
    if (second_ && gridRow < secondHeight_) {
        row.second = second_->GetReadRow(gridRow);
        row.secondWidth = secondWidth_;
    }
    return row;
}

} // namespace lacewyn::print
