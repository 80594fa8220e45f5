/*
 * Answers clicks on the chart by taking the floss under the mouse as the current one or by showing
 * the cell's data. Both convert the click to a cell and read it through ReadChartCell from the
 * composed planes, not from a single layer. A beep means there was nothing to pick or show.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <lacewyn/document/model/stitch_cell.h>

#include <algorithm>

namespace lacewyn {

namespace {

// From this kind on, the quarter of the cell that was clicked matters.
constexpr int kFirstQuarteredKind = 15;

} // namespace

// The buffers are written only when the result is true. A cell takes three bytes, so column 4
// starts at byte 12.
bool CLacewyn40Doc::ReadChartCell(QPoint cell, uint8_t first[3], uint8_t second[3]) const {
    if (!m_pStitchImage || !m_pSecondPlane || !ChartRect().contains(cell))
        return false;
    const uint8_t *a = m_pStitchImage->GetReadAccess()->GetReadRow(cell.y()) + 3 * cell.x();
    const uint8_t *b = m_pSecondPlane->GetReadAccess()->GetReadRow(cell.y()) + 3 * cell.x();
    std::copy_n(a, 3, first);
    std::copy_n(b, 3, second);
    return true;
}

void CLacewyn40Doc::PickColorAt(int x, int y, DocumentView &view) {
    uint8_t first[3], second[3];
    int quarter = 0;
    const QPoint cell = view.ClientToCellQuadrant(QPoint(x, y), &quarter);
    if (!ReadChartCell(cell, first, second)) {
        Ui().Beep();
        return;
    }
    const int kind = (first[1] >> 1) & 0x7F;
    // Stands for undivided kinds and for quarter 0. In a split kind, quarter 3 takes second[2]
    // instead.
    int floss = first[0];
    if (kind >= kFirstQuarteredKind && kind < kStitchKindCount) {
        // The kind's mask has one bit per quarter it covers: quarter 2 tests bit value 4.
        if (quarter < 0 || quarter > 3 || !(kKindQuarters[static_cast<size_t>(kind)] & (1 << quarter))) {
            Ui().Beep();
            return;
        }
        // Only the split kinds hold the other quarters' flosses in the second plane.
        if (kind >= kFirstSplitKind && quarter > 0)
            floss = second[quarter - 1];
    }
    // An empty cell still has a floss byte, which must not be picked.
    if (first[1] & kEmptyBit) {
        Ui().Beep();
        return;
    }
    m_params.currentFloss = floss;
    m_params.WriteSettings();
    Ui().UpdateCurrentColor();
}

void CLacewyn40Doc::ShowStitchInfoAt(int x, int y, DocumentView &view) {
    uint8_t first[3], second[3];
    const QPoint cell = view.ClientToCell(QPoint(x, y));
    if (!ReadChartCell(cell, first, second)) {
        Ui().Beep();
        return;
    }
    StitchInfo info;
    info.column = cell.x();
    info.row = cell.y();
    // Each plane's bytes are listed in reverse of their storage order, so the floss byte comes
    // last.
    info.bytes = {first[2], first[1], first[0], second[2], second[1], second[0]};
    Ui().ShowStitchInfo(info, m_params);
}

} // namespace lacewyn
