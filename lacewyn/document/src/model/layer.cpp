/*
 * Holds a chart layer's state: two cell grids of three bytes per cell, back stitches, knots, and a
 * position and scale within the chart. ShareContent supplies the content for both copying and
 * loading from the document, and Serialize restores it from an archive. Scales are in thousandths,
 * so 1000 means one chart cell per grid cell, and the coordinate methods convert with them. The
 * thumbnail is drawn from the first grid, so the grid has to be set before it is updated.
 */
#include <lacewyn/document/model/layer.h>

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>
#include <lacewyn/document/work_area_refs.h>
#include <platform/archive/archive.h>

namespace lacewyn {

// Points outside the mask, or all points without one, count as off before inversion, so an
// inverted selection includes them. With the rectangle at (10, 5), point (12, 5) reads byte 2 of
// mask row 0.
bool ChartSelection::Selected(int x, int y) const {
    const int mx = x - rect.x();
    const int my = y - rect.y();
    bool on = false;
    if (mask && mx >= 0 && my >= 0 && mx < mask->GetW() && my < mask->GetH())
        on = mask->GetReadAccess()->GetReadRow(my)[mx] != 0;
    return on != inverted;
}

// Makes a matching pair in which each cell is marked empty by kEmptyBit in its middle byte; the
// second grid is all zero.
std::pair<WAPtr, WAPtr> NewStitchGrids(int width, int height) {
    WAPtr first(new KvWA2000::WA(WA_RGB, width, height, kGridBandRows, false));
    WAPtr second(new KvWA2000::WA(WA_RGB, width, height, kGridBandRows, false));
    auto firstAccess = first->GetAccess();
    auto secondAccess = second->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = firstAccess->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = 0;
            row[3 * x + 1] = kEmptyBit;
            row[3 * x + 2] = 0;
        }
        std::fill_n(secondAccess->GetWriteRow(y), second->GetBPLine(), 0);
    }
    return {first, second};
}

CLayer::CLayer(int width, int height) {
    std::tie(first, second) = NewStitchGrids(width, height);
}

// Copies through the assignment, so a new member has to be added there to be copied at all.
CLayer::CLayer(const CLayer &other) {
    *this = other;
}

CLayer &CLayer::operator=(const CLayer &other) {
    // Needed for correctness: ShareContent clears the stitches and knots before reading the
    // source, so self-assignment would lose them.
    if (this == &other)
        return *this;
    visible = other.visible;
    position = other.position;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    current = other.current;
    text = other.text;
    textLayer = other.textLayer;
    textFloss = other.textFloss;
    angle = other.angle;
    textColorMode = other.textColorMode;
    startIndex = other.startIndex;
    flossCount = other.flossCount;
    ShareContent(other.first, other.second, other.backStitches, other.knots);
    thumbnail = other.thumbnail;
    thumbnailExtent = other.thumbnailExtent;
    return *this;
}

// Stitches and knots are cloned one by one, so each layer owns its own. The arguments must not be
// this layer's own arrays, which are emptied first.
void CLayer::ShareContent(const WAPtr &grid, const WAPtr &quarters, const CBSObArray &stitches,
                          const CFKObArray &otherKnots) {
    first = SharedCopy(grid);
    second = SharedCopy(quarters);
    backStitches.RemoveAll();
    for (const auto &stitch : stitches)
        backStitches.AddUnique(std::make_unique<CBackStitch>(*stitch));
    knots.RemoveAll();
    for (const auto &knot : otherKnots)
        knots.AddKnot(std::make_unique<CFrenchKnot>(*knot));
}

void CLayer::SetFromDocument(const WAPtr &stitchImage, const WAPtr &secondPlane, const CBSObArray &stitches,
                             const CFKObArray &documentKnots, const CStitchParams &params) {
    ShareContent(stitchImage, secondPlane, stitches, documentKnots);
    UpdateThumbnail(params);
}

void CLayer::SetFlossArray(const FlossArray *flosses) {
    backStitches.SetFlossArray(flosses);
    knots.SetFlossArray(flosses);
}

// Text, floss and colour mode are present only for a text layer, so textLayer has to be read
// before them. The thumbnail is not archived.
void CLayer::Serialize(Archive &archive) {
    if (archive.IsStoring()) {
        for (int32_t value :
             {visible, current, int32_t(position.x()), int32_t(position.y()), scaleX, scaleY, textLayer})
            archive.WriteInt32(value);
        if (textLayer) {
            archive.WriteString(text);
            archive.WriteInt32(textFloss);
            archive.WriteInt32(textColorMode);
        }
        archive.WriteDouble(angle);
        WriteWorkArea(archive, first.get());
        WriteWorkArea(archive, second.get());
        backStitches.Serialize(archive);
        knots.Serialize(archive);
        return;
    }
    visible = archive.ReadInt32();
    current = archive.ReadInt32();
    // Read into a local first, because the order in which function arguments are evaluated is
    // unspecified and x and y could otherwise swap.
    const int32_t x = archive.ReadInt32();
    position = QPoint(x, archive.ReadInt32());
    scaleX = archive.ReadInt32();
    scaleY = archive.ReadInt32();
    if (scaleX <= 0 || scaleY <= 0)
        Archive::Fail(ArchiveException::BadFormat, "layer scale must be positive");
    textLayer = archive.ReadInt32();
    if (textLayer) {
        text = archive.ReadString();
        textFloss = archive.ReadInt32();
        textColorMode = archive.ReadInt32();
    }
    angle = archive.ReadDouble();
    WAPtr readFirst = ReadWorkArea(archive, kGridBandRows);
    WAPtr readSecond = ReadWorkArea(archive, kGridBandRows);
    // Either both grids exist with equal size or neither does. ForEachSelectedRun tests first
    // alone and then uses second, relying on this.
    const bool bothAbsent = !readFirst && !readSecond;
    const bool bothGrids = readFirst && readSecond && readFirst->GetType() == WA_RGB &&
                           readSecond->GetType() == WA_RGB && readFirst->GetW() == readSecond->GetW() &&
                           readFirst->GetH() == readSecond->GetH();
    if (!bothAbsent && !bothGrids)
        Archive::Fail(ArchiveException::BadFormat, "layer grids must be a matching 24-bit pair");
    first = readFirst;
    second = readSecond;
    backStitches.Serialize(archive);
    knots.Serialize(archive);
}

// With position 10 and scale 2000, chart column 14 gives (14 - 10) * 1000 / 2000 = grid column 2.
QPoint CLayer::ChartToLayerCell(QPoint chart) const {
    // A scale of 0 (a damaged project) counts as the smallest scale instead of dividing by zero.
    return {(chart.x() - position.x()) * 1000 / std::max(1, scaleX),
            (chart.y() - position.y()) * 1000 / std::max(1, scaleY)};
}

// Half-cell y counts upwards from the bottom, and each cell spans two. At scale 1000, with chart
// height 100, grid height 20 and position 0, y = 160 gives 160 + 2 * (20 - 100) = 0, the layer's
// bottom edge.
QPoint CLayer::ChartToLayerHalfCell(QPoint chartHalfCell, int chartHeight) const {
    const int g = GridHeight();
    return {(chartHalfCell.x() - 2 * position.x()) * 1000 / std::max(1, scaleX),
            (chartHalfCell.y() + 2 * (g + position.y() - chartHeight)) * 1000 / std::max(1, scaleY)};
}

// A grid 50 cells wide at scale 1500 covers 75 chart cells; fractions are cut off.
QRect CLayer::GetRect() const {
    return QRect(position, QSize(GridWidth() * scaleX / 1000, GridHeight() * scaleY / 1000));
}

void CLayer::UpdateThumbnail(const CStitchParams &params) {
    if (!first) {
        thumbnailExtent = {0, 0};
        return;
    }
    // The largest size allowed; RenderChartColors shrinks it to the grid's proportions, and
    // thumbnailExtent records what was really drawn.
    QRect rect(0, 0, kThumbnailSize, 60);
    RenderChartColors(params, *first, &rect, thumbnail.data());
    thumbnailExtent = rect.size();
}

// Samples one grid cell per pixel. The buffer must hold the final height times the stride.
void RenderChartColors(const CStitchParams &params, const KvWA2000::ReadWA &grid, QRect *rect,
                       uint8_t *pixels) {
    const int64_t gridWidth = grid.GetW();
    const int64_t gridHeight = grid.GetH();
    int width = rect->width();
    int height = rect->height();
    // Cross-multiplied in 64 bits to compare proportions without rounding. A 200 by 100 grid in a
    // 60 by 60 box gets height 100 * 60 / 200 = 30; the minimum of 1 keeps a very thin grid
    // visible.
    if (gridWidth * height > gridHeight * width)
        height = static_cast<int>(std::max<int64_t>(1, gridHeight * width / gridWidth));
    else
        width = static_cast<int>(std::max<int64_t>(1, gridWidth * height / gridHeight));
    rect->setSize(QSize(width, height));
    // Rows are padded to a multiple of four bytes: width 30 needs 90 bytes and takes 92.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    const auto access = grid.GetReadAccess();
    for (int row = 0; row < height; ++row) {
        const uint8_t *cells = access->GetReadRow(static_cast<int>(row * gridHeight / height));
        uint8_t *out = pixels + row * stride;
        for (int column = 0; column < width; ++column, out += 3) {
            const uint8_t *cell = cells + 3 * (column * gridWidth / width);
            if (cell[1] & kEmptyBit) {
                out[0] = params.canvasColor[2];
                out[1] = params.canvasColor[1];
                out[2] = params.canvasColor[0];
            } else {
                // The index is checked, so params must hold the floss list the grid was stitched
                // with, or this throws.
                const CFlossColor &floss = FlossAt(params.flosses, cell[0]);
                out[0] = floss.blue;
                out[1] = floss.green;
                out[2] = floss.red;
            }
        }
    }
}

} // namespace lacewyn
