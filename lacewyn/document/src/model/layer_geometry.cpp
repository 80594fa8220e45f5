/*
 * Resizes, rescales and rotates a layer's stitch grids, and looks up back stitches and knots by
 * position. Each change of grid size goes through Resample, which walks the new cells and asks a
 * callback which old cell to copy, so old sizes must be read before the grids are replaced.
 * ResizeByHandle records only a position and a scale in thousandths; ApplyScale later turns that
 * scale into real cells. Cells, back-stitch points and half-cell knots use different coordinates,
 * so the code flips rows or doubles centres when moving between them.
 */
#include <lacewyn/document/model/layer.h>

#include <lacewyn/document/model/stitch_cell.h>

#include <cmath>
#include <cstring>

namespace lacewyn {

namespace {

constexpr double kPi = 3.1415926535;

// New grids of the given size, each cell copied from the old grids' cell that source(x, y)
// names, or empty when it names none.
template <typename Source>
std::pair<WAPtr, WAPtr> Resample(const CLayer &layer, int width, int height, Source source) {
    auto grids = NewStitchGrids(width, height);
    const auto oldFirst = layer.first->GetReadAccess();
    const auto oldSecond = layer.second->GetReadAccess();
    auto newFirst = grids.first->GetAccess();
    auto newSecond = grids.second->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *firstRow = newFirst->GetWriteRow(y);
        uint8_t *secondRow = newSecond->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            const QPoint from = source(x, y);
            // Rotation can name cells beyond the old grid, as at the corners of the enlarged
            // rectangle. Skipping them keeps the reads in bounds and leaves the new cell as
            // NewStitchGrids made it.
            if (from.x() < 0 || from.y() < 0 || from.x() >= layer.GridWidth() ||
                from.y() >= layer.GridHeight())
                continue;
            std::memcpy(firstRow + 3 * x, oldFirst->GetReadRow(from.y()) + 3 * from.x(), 3);
            std::memcpy(secondRow + 3 * x, oldSecond->GetReadRow(from.y()) + 3 * from.x(), 3);
        }
    }
    return grids;
}

} // namespace

void CLayer::Resize(int oldWidth, int oldHeight, int newWidth, int newHeight, bool keepPosition) {
    // Both old sizes are divisors below, and a zero or negative new size would give no usable
    // grid, so the layer stays unchanged.
    if (oldWidth <= 0 || oldHeight <= 0 || newWidth <= 0 || newHeight <= 0)
        return;
    if (!keepPosition)
        position = QPoint(position.x() * newWidth / oldWidth, position.y() * newHeight / oldHeight);
    if (first) {
        const int w = GridWidth(), g = GridHeight();
        // The grid changes by the chart's ratio but keeps at least one cell each way: 10 cells in
        // a chart going from 100 to 150 become 15, and new column 14 then reads old column 14 * 10
        // / 15 = 9.
        const int w2 = std::max(1, w * newWidth / oldWidth), g2 = std::max(1, g * newHeight / oldHeight);
        std::tie(first, second) =
            Resample(*this, w2, g2, [&](int x, int y) { return QPoint(x * w / w2, y * g / g2); });
        for (auto &stitch : backStitches) {
            // Uses the rounded grid sizes, not the chart's ratio, so that a point on the far edge,
            // x1 == w, lands exactly on w2.
            stitch->x1 = stitch->x1 * w2 / w;
            stitch->x2 = stitch->x2 * w2 / w;
            stitch->y1 = stitch->y1 * g2 / g;
            stitch->y2 = stitch->y2 * g2 / g;
        }
        for (auto &knot : knots) {
            knot->x = knot->x * w2 / w;
            knot->y = knot->y * g2 / g;
        }
    }
}

void CLayer::ApplyScale() {
    // 1000 means unscaled. The scale is reset to it at the end, so a second call does nothing
    // instead of enlarging the grid again.
    if (scaleX == 1000 && scaleY == 1000)
        return;
    if (first) {
        const int w = GridWidth(), g = GridHeight();
        const int w2 = std::max(1, w * scaleX / 1000), g2 = std::max(1, g * scaleY / 1000);
        std::tie(first, second) =
            Resample(*this, w2, g2, [&](int x, int y) { return QPoint(x * w / w2, y * g / g2); });
    }
    scaleX = scaleY = 1000;
}

void CLayer::Rotate(double degrees) {
    // Text layers are not resampled here; SetText applies their angle to the drawn bitmap.
    if (textLayer || !first)
        return;
    const double a = degrees * kPi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const int w = GridWidth(), g = GridHeight();
    // Size of the upright box around the turned grid, cut to whole cells: a 10 by 10 grid at 45
    // degrees gives 14.14, so 14 each way.
    const int w2 = static_cast<int>(w * std::fabs(c) + g * std::fabs(s));
    const int g2 = static_cast<int>(w * std::fabs(s) + g * std::fabs(c));
    if (w2 < 1 || g2 < 1)
        return;
    // Grid rows count up, so the sampling works in grid coordinates.
    std::tie(first, second) = Resample(*this, w2, g2, [&](int j, int i) {
        // Takes the new cell's offset from the new centre, turns it back by the angle and adds the
        // old centre. Going from new to old gives each new cell one source, where pushing old
        // cells forward could leave holes.
        return QPoint(static_cast<int>((j - w2 / 2.0) * c + (i - g2 / 2.0) * s + w / 2.0 + 0.5),
                      static_cast<int>((i - g2 / 2.0) * c - (j - w2 / 2.0) * s + g / 2.0 + 0.5));
    });
    // Back stitches and knots follow the inverse of the cell map, rounded to the nearest point;
    // their y counts down, so it is flipped into grid direction and back.
    auto turn = [&](double u, double v) { return std::pair(u * c - v * s, u * s + v * c); };
    for (auto &stitch : backStitches) {
        for (auto [px, py] : {std::pair(&stitch->x1, &stitch->y1), std::pair(&stitch->x2, &stitch->y2)}) {
            const auto [du, dv] = turn(*px - w / 2.0, (g - *py) - g / 2.0);
            *px = static_cast<int>(std::lround(w2 / 2.0 + du));
            *py = g2 - static_cast<int>(std::lround(g2 / 2.0 + dv));
        }
    }
    for (auto &knot : knots) {
        // Knots count in half cells, so the centre lies at (w, g) and the full height is 2 * g,
        // twice the back-stitch values.
        const auto [du, dv] = turn(knot->x - double(w), (2.0 * g - knot->y) - g);
        knot->x = static_cast<int>(std::lround(w2 + du));
        knot->y = 2 * g2 - static_cast<int>(std::lround(g2 + dv));
    }
}

namespace {

// Visits every point of the line from (x1, y1) towards (x2, y2) but the last, as line stepping does.
template <typename Visit> bool AnyLinePoint(int x1, int y1, int x2, int y2, Visit visit) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int steps = std::max(dx, dy);
    // The longer axis moves one unit per step and the other is rounded: (0, 0) to (4, 2) visits
    // (0, 0), (1, 1), (2, 1), (3, 2). A zero-length line has no steps and visits nothing.
    for (int k = 0; k < steps; ++k) {
        const int x = x1 + static_cast<int>(std::lround(double(x2 - x1) * k / steps));
        const int y = y1 + static_cast<int>(std::lround(double(y2 - y1) * k / steps));
        if (visit(x, y))
            return true;
    }
    return false;
}

} // namespace

int CLayer::HitTestBackStitch(QPoint chartCell) const {
    const QPoint cell = ChartToLayerCell(chartCell);
    // Flips the grid row into back-stitch direction: in a grid 10 high, row 0 becomes 9.
    const int x = cell.x(), y = GridHeight() - cell.y() - 1;
    for (int i = 0; i < backStitches.GetSize(); ++i) {
        const CBackStitch &s = backStitches.At(i);
        // Working in quarter cells lets a slanting stitch be hit between its ends. The reach of 3
        // stays below the 4 units to the next grid point, so a stitch along the neighbouring grid
        // line is not hit. The lowest index wins.
        if (AnyLinePoint(4 * s.x1, 4 * s.y1, 4 * s.x2, 4 * s.y2, [&](int px, int py) {
                return std::abs(px - 4 * x) <= 3 && std::abs(py - 4 * y) <= 3;
            }))
            return i;
    }
    return -1;
}

int CLayer::FindBackStitchEnd(int x, int y, int *whichEnd) const {
    const QPoint cell = ChartToLayerCell(QPoint(x, y));
    const int px = cell.x(), py = GridHeight() - cell.y() - 1;
    for (int i = 0; i < backStitches.GetSize(); ++i) {
        const CBackStitch &s = backStitches.At(i);
        // Ends must match exactly. The start is tested before the end, and whichEnd is written
        // only when a stitch is found.
        if (s.x1 == px && s.y1 == py) {
            *whichEnd = 0;
            return i;
        }
        if (s.x2 == px && s.y2 == py) {
            *whichEnd = 1;
            return i;
        }
    }
    return -1;
}

int CLayer::FindKnotAt(QPoint client, const ClientToHalfCell &toHalfCell, int chartHeight) const {
    const QPoint at = ChartToLayerHalfCell(toHalfCell(client), chartHeight);
    for (int i = 0; i < knots.GetSize(); ++i)
        if (knots.At(i).x == at.x() && knots.At(i).y == at.y())
            return i;
    return -1;
}

void CLayer::ResizeByHandle(int handle, QPoint chartCell) {
    if (!first || handle < 1 || handle > 8)
        return;
    QRect rect = GetRect();
    // Handles run around the rectangle from the left-top corner: 1 moves left and top, 2 top, 3
    // right and top, and so on to 8, which moves left alone.
    const bool left = handle == 1 || handle == 7 || handle == 8;
    const bool right = handle >= 3 && handle <= 5;
    const bool top = handle >= 1 && handle <= 3;
    const bool bottom = handle >= 5 && handle <= 7;
    // The cell under the pointer stays inside the rectangle.
    if (left)
        rect.setLeft(chartCell.x());
    if (right)
        rect.setRight(chartCell.x());
    if (top)
        rect.setTop(chartCell.y());
    if (bottom)
        rect.setBottom(chartCell.y());
    // Also rejects an edge dragged past its opposite, since the width or height then falls below
    // 2. Nothing has been stored yet.
    if (rect.width() < 2 || rect.height() < 2)
        return;
    position = rect.topLeft();
    // Thousandths of the unscaled grid: 40 cells stretched over 60 give 1500. The grids keep their
    // size until ApplyScale.
    scaleX = rect.width() * 1000 / GridWidth();
    scaleY = rect.height() * 1000 / GridHeight();
}

} // namespace lacewyn
