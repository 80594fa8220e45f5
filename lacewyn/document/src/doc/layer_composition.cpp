/*
 * Composes the chart from its layers and merges foreign patterns into it. The first layer is the
 * ground and is taken whether visible or not; visible layers above it are laid on in list order.
 * Cells live in two planes of three bytes a cell with rows counted from the bottom, while back
 * stitches and knots are lists measured from the top, so the two are placed separately. A full
 * rebuild copies the ground again, whereas a partial one composes the cells of a rectangle in row
 * buffers and writes back just the rows that differ.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include "cell_merge.h"

#include <algorithm>
#include <vector>

namespace lacewyn {

namespace {

// The top-down line of a layer's top edge: back stitches and knots count y from the chart's top,
// grid rows from its bottom.
int TopLine(int chartHeight, int layerBottomRow, int layerRows) {
    return chartHeight - layerRows - layerBottomRow;
}

// A layer's back stitches and knots placed on the chart: scaled by fx and fy (thousandths), moved
// to column x0 and top line top, kept when they stay on a chart of width x height.
void AddPlacedElements(const CBSObArray &stitches, const CFKObArray &knots, int fx, int fy, int x0, int top,
                       int width, int height, const FlossArray *flosses, CBSObArray &toStitches,
                       CFKObArray &toKnots) {
    // The limit itself is allowed, because positions name grid lines and a chart of n cells has n
    // + 1 of them.
    auto inside = [](int v, int limit) { return v >= 0 && v <= limit; };
    for (const auto &stitch : stitches) {
        auto placed = std::make_unique<CBackStitch>(*stitch);
        // At 1500 thousandths, x1 = 10 moved to column 4 becomes 10 * 1500 / 1000 + 4 = 19. A
        // stitch with one end off the chart is dropped whole, not shortened.
        placed->x1 = stitch->x1 * fx / 1000 + x0;
        placed->y1 = stitch->y1 * fy / 1000 + top;
        placed->x2 = stitch->x2 * fx / 1000 + x0;
        placed->y2 = stitch->y2 * fy / 1000 + top;
        // The copy would otherwise go on pointing at the floss list of the pattern it came from.
        placed->flosses = flosses;
        if (inside(placed->x1, width) && inside(placed->x2, width) && inside(placed->y1, height) &&
            inside(placed->y2, height))
            toStitches.AddUnique(std::move(placed));
    }
    for (const auto &knot : knots) {
        auto placed = std::make_unique<CFrenchKnot>(*knot);
        // Knot positions count half cells, so the offset and the limits are doubled: x = 5 at full
        // scale, moved to column 4, becomes 13, which is six and a half cells.
        placed->x = knot->x * fx / 1000 + 2 * x0;
        placed->y = knot->y * fy / 1000 + 2 * top;
        placed->flosses = flosses;
        if (inside(placed->x, 2 * width) && inside(placed->y, 2 * height))
            toKnots.AddKnot(std::move(placed));
    }
}

using CPtrAccess = KvWA2000::CPtr<KvWA2000::ReadWA::Access>;

// One layer's cells over the chart columns of an area, composed row by row.
class LayerCellSource {
public:
    // Both of the layer's grids must exist, and the layer has to outlive this object, which keeps
    // a reference to it. An empty overlap is allowed and gives no columns.
    LayerCellSource(const CLayer &layer, const QRect &area)
        : layer_(layer), area_(layer.GetRect().intersected(area)), first_(layer.first->GetReadAccess()),
          second_(layer.second->GetReadAccess()) {
        // A layer column depends on the chart column only: mapped once, not once per cell.
        columns_.reserve(static_cast<size_t>(std::max(0, area_.width())));
        for (int c = area_.left(); c <= area_.right(); ++c)
            columns_.push_back(layer.ChartToLayerCell(QPoint(c, area_.top())).x());
    }

    // Composes the layer's cells of chart row r into rows whose first cell is chart column left.
    void ComposeRow(int r, int left, uint8_t *toRow, uint8_t *toSecondRow, const ColorMap &map,
                    bool merge) const {
        // `left` says which chart column the buffers start at: 0 for whole chart rows, the area's
        // left edge for the partial row buffers. Rows outside the overlap are skipped, so callers
        // may offer any row of their area.
        if (r < area_.top() || r > area_.bottom() || area_.isEmpty())
            return;
        const int layerRow = layer_.ChartToLayerCell(QPoint(area_.left(), r)).y();
        // A mapped position can fall outside the grid; such rows, and such columns below, leave
        // what is already composed.
        if (layerRow < 0 || layerRow >= layer_.GridHeight())
            return;
        const uint8_t *fromRow = first_->GetReadRow(layerRow);
        const uint8_t *fromSecondRow = second_->GetReadRow(layerRow);
        const int gridWidth = layer_.GridWidth();
        for (int c = area_.left(); c <= area_.right(); ++c) {
            const int layerColumn = columns_[static_cast<size_t>(c - area_.left())];
            if (layerColumn < 0 || layerColumn >= gridWidth)
                continue;
            ComposeCellBytes(toRow + 3 * (c - left), toSecondRow + 3 * (c - left), fromRow + 3 * layerColumn,
                             fromSecondRow + 3 * layerColumn, map, merge);
        }
    }

private:
    const CLayer &layer_;
    const QRect area_;
    CPtrAccess first_;
    CPtrAccess second_;
    std::vector<int> columns_;
};

} // namespace

QRect CLacewyn40Doc::ChartRect() const {
    return m_pStitchImage ? QRect(0, 0, m_pStitchImage->GetW(), m_pStitchImage->GetH()) : QRect();
}

// Starts over from a copy of the base layer. Without layers the present chart is kept as it is.
void CLacewyn40Doc::RebuildStitchImage() {
    if (m_layers.empty())
        return;
    const CLayer &base = *m_layers.front();
    m_pStitchImage = base.first ? WAPtr(new KvWA2000::WA(*base.first, false)) : WAPtr();
    m_pSecondPlane = base.second ? WAPtr(new KvWA2000::WA(*base.second, false)) : WAPtr();
    // The lists are emptied first because the calls that follow add to them.
    m_backStitches.RemoveAll();
    m_frenchKnots.RemoveAll();
    AddBaseElements();
    if (!m_pStitchImage || !m_pSecondPlane)
        return;
    for (size_t i = 1; i < m_layers.size(); ++i) {
        const CLayer &layer = *m_layers[i];
        if (layer.visible && layer.first)
            ComposeLayerInRect(layer, &m_params.flosses, ChartRect(), kIdentityColorMap, true);
    }
}

// Adds to the lists without clearing them and needs at least one layer. The elements are copied,
// so the base layer keeps its own.
void CLacewyn40Doc::AddBaseElements() {
    const CLayer &base = *m_layers.front();
    for (const auto &stitch : base.backStitches) {
        auto copy = std::make_unique<CBackStitch>(*stitch);
        copy->flosses = &m_params.flosses;
        m_backStitches.AddUnique(std::move(copy));
    }
    for (const auto &knot : base.knots) {
        auto copy = std::make_unique<CFrenchKnot>(*knot);
        copy->flosses = &m_params.flosses;
        m_frenchKnots.AddKnot(std::move(copy));
    }
}

// Does the work of a full rebuild with the cells limited to `changed`. Back stitches and knots are
// still collected anew from all visible layers, since the lists are emptied as a whole.
void CLacewyn40Doc::RebuildStitchImageIn(const QRect &changed) {
    if (m_layers.empty())
        return;
    const CLayer &base = *m_layers.front();
    // A missing plane or a base of another size means that cells do not correspond one to one, so
    // the chart has to be built again in full.
    const bool groundFits = m_pStitchImage && m_pSecondPlane && base.first && base.second &&
                            base.GridWidth() == m_pStitchImage->GetW() &&
                            base.GridHeight() == m_pStitchImage->GetH();
    if (!groundFits) {
        RebuildStitchImage();
        return;
    }
    ComposeCellsInRect(changed);
    m_backStitches.RemoveAll();
    m_frenchKnots.RemoveAll();
    AddBaseElements();
    for (size_t i = 1; i < m_layers.size(); ++i) {
        const CLayer &layer = *m_layers[i];
        if (layer.visible && layer.first && layer.second)
            AddLayerElements(layer, &m_params.flosses);
    }
}

// Unlike RebuildStitchImageIn, this keeps the elements already in the lists and takes further ones
// just from layers that touch the rectangle.
void CLacewyn40Doc::ComposeLayersInRect(const QRect &rect) {
    if (m_layers.empty() || !m_pStitchImage || !m_pSecondPlane)
        return;
    ComposeCellsInRect(rect);
    AddBaseElements();
    for (size_t i = 1; i < m_layers.size(); ++i) {
        const CLayer &layer = *m_layers[i];
        if (layer.visible && layer.first && layer.second && layer.GetRect().intersects(rect))
            AddLayerElements(layer, &m_params.flosses);
    }
}

// The caller must have checked that there is a layer and that both planes exist.
void CLacewyn40Doc::ComposeCellsInRect(const QRect &rect) {
    const QRect area = rect.intersected(ChartRect());
    if (area.isEmpty())
        return;
    const CLayer &base = *m_layers.front();
    // The base layer is the chart's ground, visible or not, cell for cell as the full rebuild
    // takes it.
    const bool groundFits = base.first && base.second && base.GridWidth() == m_pStitchImage->GetW() &&
                            base.GridHeight() == m_pStitchImage->GetH();
    CPtrAccess ground = groundFits ? base.first->GetReadAccess() : CPtrAccess();
    CPtrAccess groundSecond = groundFits ? base.second->GetReadAccess() : CPtrAccess();
    // The sources are set up once, before the row loop, so that column mapping and grid access are
    // not repeated for each row. Their order is the stacking order.
    std::vector<LayerCellSource> sources;
    for (size_t i = 1; i < m_layers.size(); ++i) {
        const CLayer &layer = *m_layers[i];
        if (layer.visible && layer.first && layer.second && layer.GetRect().intersects(area))
            sources.emplace_back(layer, area.intersected(ChartRect()));
    }
    const auto to = m_pStitchImage->GetAccess();
    const auto toSecond = m_pSecondPlane->GetAccess();
    const size_t bytes = static_cast<size_t>(3 * area.width());
    // Composing in buffers leaves the chart's row readable, so that it can be compared with the
    // result before a write is asked for.
    std::vector<uint8_t> row(bytes), rowSecond(bytes);
    for (int r = area.top(); r <= area.bottom(); ++r) {
        // Without a fitting ground the composed cells themselves are the ground, as in the full
        // rebuild's base copy being skipped.
        const KvWA2000::ReadWA::Access *firstFrom = ground ? ground.get() : to.get();
        const KvWA2000::ReadWA::Access *secondFrom = ground ? groundSecond.get() : toSecond.get();
        std::copy_n(firstFrom->GetReadRow(r) + 3 * area.left(), bytes, row.data());
        std::copy_n(secondFrom->GetReadRow(r) + 3 * area.left(), bytes, rowSecond.data());
        for (const LayerCellSource &source : sources)
            source.ComposeRow(r, area.left(), row.data(), rowSecond.data(), kIdentityColorMap, true);
        // A row that comes out as it was is left alone, so its band stays shared with the
        // snapshots that hold it.
        const uint8_t *was = to->GetReadRow(r) + 3 * area.left();
        if (!std::equal(row.begin(), row.end(), was))
            std::copy(row.begin(), row.end(), to->GetWriteRow(r) + 3 * area.left());
        const uint8_t *wasSecond = toSecond->GetReadRow(r) + 3 * area.left();
        // The planes are compared separately, so a change of floss in the first plane alone does
        // not write to the second.
        if (!std::equal(rowSecond.begin(), rowSecond.end(), wasSecond))
            std::copy(rowSecond.begin(), rowSecond.end(), toSecond->GetWriteRow(r) + 3 * area.left());
    }
}

// `rect` limits the cells alone; the layer's back stitches and knots are added in full, even if no
// cell overlaps. They keep the `flosses` pointer, so that list has to outlive them.
void CLacewyn40Doc::ComposeLayerInRect(const CLayer &layer, const FlossArray *flosses, const QRect &rect,
                                       const ColorMap &map, bool merge) {
    if (!m_pStitchImage || !m_pSecondPlane || !layer.first || !layer.second)
        return;
    const QRect area = layer.GetRect().intersected(rect).intersected(ChartRect());
    if (!area.isEmpty()) {
        const LayerCellSource source(layer, area);
        const auto to = m_pStitchImage->GetAccess();
        const auto toSecond = m_pSecondPlane->GetAccess();
        // Whole chart rows are written in place here, hence the 0 for the first column.
        for (int r = area.top(); r <= area.bottom(); ++r)
            source.ComposeRow(r, 0, to->GetWriteRow(r), toSecond->GetWriteRow(r), map, merge);
    }
    AddLayerElements(layer, flosses);
}

// The stitch image must exist, as the callers check. A scale below 1 is raised to 1, so a zero or
// negative scale cannot collapse or mirror the positions.
void CLacewyn40Doc::AddLayerElements(const CLayer &layer, const FlossArray *flosses) {
    const QRect placed = layer.GetRect();
    const int height = m_pStitchImage->GetH();
    AddPlacedElements(layer.backStitches, layer.knots, std::max(1, layer.scaleX), std::max(1, layer.scaleY),
                      placed.x(), TopLine(height, placed.y(), placed.height()), m_pStitchImage->GetW(),
                      height, flosses, m_backStitches, m_frenchKnots);
}

// Stretches a pattern over the fragment's bounding rectangle and composes the cells that the shape
// lets through. Both planes must have the same size.
void CLacewyn40Doc::MergeLayerInFragment(const KvWA2000::ReadWA &first, const KvWA2000::ReadWA &second,
                                         const CBSObArray &backStitches, const CFKObArray &knots,
                                         const FlossArray *flosses, FRAGMENT fragment, const ColorMap &map) {
    if (!m_pStitchImage || !m_pSecondPlane || !fragment)
        return;
    const int width = m_pStitchImage->GetW();
    const int height = m_pStitchImage->GetH();
    const int sw = first.GetW(), sh = first.GetH();
    if (sw <= 0 || sh <= 0 || second.GetW() != sw || second.GetH() != sh)
        return;
    const bool inverted = IsFrgInverted(fragment) != 0;
    VXRect bound{};
    // An inverted fragment covers what lies outside its shape, so the whole chart becomes the
    // target rectangle.
    if (inverted)
        bound = {0, 0, width, height};
    else if (!GetFragmentBoundRect(fragment, &bound) || bound.width <= 0 || bound.height <= 0)
        return;
    FRAGMENT mask = CreateMaskIndirect(fragment, &bound);
    if (!mask)
        return;
    KvWA2000::WA *maskArea = GetMaskWA(mask);
    VXRect maskRect{};
    GetMaskRect(mask, &maskRect);
    if (maskArea) {
        const auto maskAccess = maskArea->GetReadAccess();
        const auto from = first.GetReadAccess();
        const auto fromSecond = second.GetReadAccess();
        const auto to = m_pStitchImage->GetAccess();
        const auto toSecond = m_pSecondPlane->GetAccess();
        // Clipping to the chart keeps writes inside it, and since each row and column also lies
        // inside the bound, the scaled source positions stay below `sh` and `sw`.
        const QRect area = QRect(bound.x, bound.y, bound.width, bound.height).intersected(ChartRect());
        for (int r = area.top(); r <= area.bottom(); ++r) {
            const uint8_t *maskRow = maskAccess->GetReadRow(r - maskRect.y);
            // Scaling picks one source row by whole-number division: row 7 of a bound 10 high
            // takes row 7 * 5 / 10 = 3 of a pattern with 5 rows. Columns work alike.
            const int64_t sourceRow = int64_t(r - bound.y) * sh / bound.height;
            uint8_t *toRow = to->GetWriteRow(r);
            uint8_t *toSecondRow = toSecond->GetWriteRow(r);
            const uint8_t *fromRow = from->GetReadRow(static_cast<int>(sourceRow));
            const uint8_t *fromSecondRow = fromSecond->GetReadRow(static_cast<int>(sourceRow));
            for (int c = area.left(); c <= area.right(); ++c) {
                const int mx = c - maskRect.x;
                // A missing mask row or a column beside the mask counts as outside the shape.
                const bool inShape = maskRow && mx >= 0 && mx < maskRect.width && maskRow[mx] != 0;
                // A normal fragment skips cells outside the shape, an inverted one those inside
                // it.
                if (inShape == inverted)
                    continue;
                const int64_t sourceColumn = int64_t(c - bound.x) * sw / bound.width;
                ComposeCellBytes(toRow + 3 * c, toSecondRow + 3 * c, fromRow + 3 * sourceColumn,
                                 fromSecondRow + 3 * sourceColumn, map, true);
            }
        }
        // The mask's area is released before the mask itself is deleted, and both happen before
        // the elements are placed.
        maskArea->Release();
    }
    DeleteFragment(mask);
    // The factors are in thousandths: a bound 30 wide over 20 columns gives 1500. Elements are
    // fitted to the bounding rectangle and are not tested against the mask.
    const int fx = static_cast<int>(int64_t(bound.width) * 1000 / sw);
    const int fy = static_cast<int>(int64_t(bound.height) * 1000 / sh);
    AddPlacedElements(backStitches, knots, fx, fy, bound.x, TopLine(height, bound.y, bound.height), width,
                      height, flosses, m_backStitches, m_frenchKnots);
}

// The position is tested against the document's chart, so the planes passed in must be at least as
// large as it. Outside the chart, or when a row is unavailable, nothing is written.
void CLacewyn40Doc::MergeCellIntoCell(WAPIX &image, WAPIX &secondPlane, int column, int row, int kind,
                                      int flosses[4]) {
    if (!m_pStitchImage || column < 0 || row < 0 || column >= m_pStitchImage->GetW() ||
        row >= m_pStitchImage->GetH())
        return;
    uint8_t *first = image.GetAccessToRow(row);
    uint8_t *second = secondPlane.GetAccessToRow(row);
    if (first && second)
        MergeCellBytes(first + 3 * column, second + 3 * column, kind, flosses);
}

} // namespace lacewyn
