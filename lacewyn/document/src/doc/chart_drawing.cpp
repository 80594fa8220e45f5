/*
 * Holds the geometry for drawing on the chart and for choosing partial stitches. PlotEllipse walks
 * a curve and reports each cell to a callback, with JoinPoints filling gaps; StampBrushCallback
 * has the matching signature and stamps the pen into the current layer at each point. The last two
 * functions are independent of the drawing and turn quarter coverage or a 3 x 3 neighbourhood into
 * a small answer code, or -1 for none.
 */
#include <lacewyn/document/doc/chart_drawing.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/stitch_cell.h>

#include <cstdlib>

namespace lacewyn {

namespace {

// Calls back for the points strictly between two points of a line, in order.
void JoinPoints(int x0, int y0, int x1, int y1, PlotCallback callback, void *data) {
    // Steps before it tests for the end, so neither end point is reported and the two must differ,
    // or the loop would run past its goal. From (0,0) to (3,1) it reports (1,0) and (2,1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0, y = y0;
    for (;;) {
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
        if (x == x1 && y == y1)
            return;
        callback(x, y, data);
    }
}

} // namespace

void StampBrushCallback(int x, int y, void *document) {
    auto *doc = static_cast<CLacewyn40Doc *>(document);
    const CLayer *layer = doc->GetCurrentLayer();
    if (!layer || !doc->m_pLayerPix || !doc->m_pLayerPix2)
        return;
    const int pen = doc->m_params.penWidth;
    const bool round = doc->m_params.penShape != 0;
    // An odd pen is centred on the point, while an even one reaches one cell further left and up:
    // width 4 covers x - 2 to x + 1.
    const int left = x - pen / 2;
    const int top = y - pen / 2;
    const int reach = (pen + 1) / 2;
    const auto floss = static_cast<uint8_t>(doc->m_params.currentFloss);
    const int kind = doc->m_params.drawStitch;
    for (int row = top; row < top + pen; ++row)
        for (int column = left; column < left + pen; ++column) {
            // At width 7 reach is 4, so a corner cell at distance 9 + 9 = 18 is skipped because 16
            // is the bound, while 9 + 4 = 13 is stamped.
            if (round && (column - x) * (column - x) + (row - y) * (row - y) >= reach * reach)
                continue;
            // The pen works in chart cells but the grids are indexed by layer cells, so parts of
            // the pen outside the layer are skipped before any row is touched.
            const QPoint cell = layer->ChartToLayerCell(QPoint(column, row));
            if (cell.x() < 0 || cell.y() < 0 || cell.x() >= layer->GridWidth() ||
                cell.y() >= layer->GridHeight())
                continue;
            uint8_t *first = doc->m_pLayerPix->GetAccessToRow(cell.y()) + 3 * cell.x();
            if (CanMergeStitch(first[1], static_cast<uint8_t>(kind), doc->m_bBrushOverwrite)) {
                uint8_t *second = doc->m_pLayerPix2->GetAccessToRow(cell.y()) + 3 * cell.x();
                MergeStitchIntoCell(first, second, kind, floss);
            } else {
                first[0] = floss;
                // The kind sits in bits 1 to 7; the shift leaves bit 0 clear.
                first[1] = static_cast<uint8_t>(kind << 1);
                first[2] = 0;
            }
        }
}

// Draws a quarter of an ellipse from point 0 to point 2, with point 1 as the corner where the end
// tangents meet. The centre is point 0 + point 2 - point 1: (10,0), (10,10), (0,10) turn about
// (0,0). Coordinates carry 16 fraction bits, and 0x8000 adds the half that makes the later shift
// round. Each step turns by about 1/1024 radian, so 1608 steps after the start make about 1.5703,
// nearly a right angle.
int PlotEllipse(int x0, int y0, int x1, int y1, int x2, int y2, PlotCallback callback, void *data) {
    constexpr int kSteps = 1609;
    int64_t mx = int64_t(x1 - x2) << 16, my = int64_t(y1 - y2) << 16;
    int64_t lx = int64_t(x1 - x0) << 16, ly = int64_t(y1 - y0) << 16;
    const int64_t baseX = (int64_t(x0) << 16) - mx + 0x8000;
    const int64_t baseY = (int64_t(y0) << 16) - my + 0x8000;
    int previousX = -1, previousY = -1;
    bool first = true;
    for (int step = 0; step < kSteps; ++step) {
        const int px = static_cast<int>((baseX + mx) >> 16);
        const int py = static_cast<int>((baseY + my) >> 16);
        // Small curves stay in one cell for many steps; reporting only changes avoids stamping it
        // again each time.
        if (px != previousX || py != previousY) {
            // Large ellipses step further than one cell; the line between keeps the outline closed.
            if (!first && (std::abs(px - previousX) > 1 || std::abs(py - previousY) > 1))
                JoinPoints(previousX, previousY, px, py, callback, data);
            callback(px, py, data);
            previousX = px;
            previousY = py;
            first = false;
        }
        // The second pair uses the values just updated by the first. Working from the old values
        // of both would make the curve spiral outwards.
        lx -= mx >> 10;
        ly -= my >> 10;
        mx += lx >> 10;
        my += ly >> 10;
    }
    return 1;
}

int FindThreeQuarterStitch(const int covered[4], const int flosses[4]) {
    // For each answer, the three quarters that must share one floss; the fourth must be bare.
    static constexpr int kTriples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    static constexpr int kBare[4] = {3, 2, 1, 0};
    // The bare quarter differs for each answer, so at most one can match, and four covered
    // quarters give -1. Quarters 0, 1 and 3 in one floss with 2 bare give 1.
    for (int answer = 0; answer < 4; ++answer) {
        const int *q = kTriples[answer];
        if (covered[kBare[answer]] || !covered[q[0]] || !covered[q[1]] || !covered[q[2]])
            continue;
        if (flosses[q[0]] == flosses[q[1]] && flosses[q[1]] == flosses[q[2]])
            return answer;
    }
    return -1;
}

int ClassifyNeighbourhood(const uint8_t bytes[9]) {
    if (bytes[4] != 0)
        return -1;
    auto weight = [&](int row, int column) {
        if (bytes[row * 3 + column] != 255)
            return 0;
        // Side neighbours weigh 8 and diagonal ones 1, so a corner reaches 16 only when both its
        // sides are 255; the diagonal merely adds 1 to separate equal corners.
        return (row == 1 || column == 1) ? 8 : 1;
    };
    const int topLeft = weight(0, 0) + weight(0, 1) + weight(1, 0);
    const int topRight = weight(0, 1) + weight(0, 2) + weight(1, 2);
    const int bottomLeft = weight(1, 0) + weight(2, 0) + weight(2, 1);
    const int bottomRight = weight(1, 2) + weight(2, 1) + weight(2, 2);
    if (topLeft < 16 && topRight < 16 && bottomLeft < 16 && bottomRight < 16)
        return -1;
    // Ties go to top right, then bottom left, then bottom right; top left wins only when it is
    // strictly largest. With all eight neighbours at 255 each corner has 17 and the answer is 2.
    if (topRight >= topLeft && topRight >= bottomLeft && topRight >= bottomRight)
        return 2;
    if (bottomLeft >= topLeft && bottomLeft >= topRight && bottomLeft >= bottomRight)
        return 3;
    if (bottomRight >= topLeft && bottomRight >= topRight && bottomRight >= bottomLeft)
        return 4;
    return 1;
}

} // namespace lacewyn
