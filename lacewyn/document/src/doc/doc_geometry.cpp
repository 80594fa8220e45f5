/*
 * Works out the document's size on screen, its ruler resolution and the mapping of chart positions
 * to layer cells. Sizes depend on the display mode: a picture is measured in its own pixels, a
 * chart in cells times the cell size, which follows the ratio of the two fabric counts. The ruler
 * builds on that document size. A change of canvas resizes the layers first and then composes the
 * chart again from them.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <algorithm>
#include <utility>

namespace lacewyn {

namespace {

constexpr int kCellSide = 16;
constexpr int kDefaultResolution = 300;

// Packs y into the high and x into the low 16 bits, dropping fractions. Clamping keeps a large x
// from spilling into y's half.
uint32_t PackResolution(double x, double y) {
    auto clamp16 = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 65535.0)); };
    return clamp16(y) << 16 | clamp16(x);
}

} // namespace

// The shorter side is 16 and the other grows with the ratio of the counts: 14 across and 7 down
// give 16 by 14 * 16 / 7 = 32. The product is 64-bit so that large counts do not overflow.
QSize CLacewyn40Doc::GetCellSize() const {
    const int across = m_params.fabricAcross;
    const int down = m_params.fabricDown;
    // Counts that cannot be divided by give square cells.
    if (across <= 0 || down <= 0)
        return {kCellSide, kCellSide};
    if (down < across)
        return {kCellSide, static_cast<int>(int64_t{across} * kCellSide / down)};
    return {static_cast<int>(int64_t{down} * kCellSide / across), kCellSide};
}

QSize CLacewyn40Doc::GetDocumentSize() const {
    if (m_nDisplayMode == DISPLAY_PICTURE && !m_pPicture)
        return {0, 0};
    if (m_nDisplayMode != DISPLAY_PICTURE && !m_pStitchImage)
        return {0, 0};
    // An edited picture takes precedence in either mode, but the content of the current mode must
    // exist for this to be reached.
    if (m_bPictureEditing && m_pEditedPicture)
        return {m_pEditedPicture->GetW(), m_pEditedPicture->GetH()};
    if (m_nDisplayMode == DISPLAY_PICTURE)
        return {m_pPicture->GetW(), m_pPicture->GetH()};
    const QSize cell = GetCellSize();
    return {m_pStitchImage->GetW() * cell.width(), m_pStitchImage->GetH() * cell.height()};
}

uint32_t CLacewyn40Doc::GetRulerResolution() const {
    if (m_nDisplayMode == DISPLAY_PICTURE) {
        if (!m_pPicture)
            return PackResolution(kDefaultResolution, kDefaultResolution);
        return m_pPicture->GetDPI();
    }
    if (m_params.canvasWidth <= 0 || m_params.canvasHeight <= 0)
        return PackResolution(kDefaultResolution, kDefaultResolution);
    const QSize size = GetDocumentSize();
    // The leading double keeps the products from overflowing as integers. For 500 across, a width
    // of 1600 and a canvas width of 100, this is 500 * 1600 * 254 / 100 / 10000 = 203.2, packed as
    // 203.
    const double x = double(m_params.fabricAcross) * size.width() * 254 / m_params.canvasWidth / 10000;
    const double y = double(m_params.fabricDown) * size.height() * 254 / m_params.canvasHeight / 10000;
    return PackResolution(x, y);
}

void CLacewyn40Doc::ChartToLayerPoint(QPoint *out, const CLayer &layer, QPoint chart) const {
    *out = layer.ChartToLayerCell(chart);
}

void CLacewyn40Doc::ChartToLayerXY(const CLayer &layer, int *x, int *y) const {
    const QPoint cell = layer.ChartToLayerCell(QPoint(*x, *y));
    *x = cell.x();
    *y = cell.y();
}

QRect CLacewyn40Doc::ChartToLayerRect(const CLayer &layer, const QRect &chart) const {
    // Corners as the program's rectangles hold them: right and bottom one past the last cell.
    QPoint a = layer.ChartToLayerCell(QPoint(chart.left(), chart.top()));
    QPoint b = layer.ChartToLayerCell(QPoint(chart.left() + chart.width(), chart.top() + chart.height()));
    // A mapping that reverses an axis swaps the corners. Corners at x = 10 and x = 4 become left 4
    // and width 6 rather than a negative width.
    if (a.x() > b.x())
        std::swap(a.rx(), b.rx());
    if (a.y() > b.y())
        std::swap(a.ry(), b.ry());
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

void CLacewyn40Doc::SetCanvasSize(int width, int height) {
    m_params.canvasWidth = width;
    m_params.canvasHeight = height;
    if (!m_pStitchImage)
        return;
    // The old size has to be read before the rebuild replaces the stitch image it comes from.
    const int oldWidth = m_pStitchImage->GetW();
    const int oldHeight = m_pStitchImage->GetH();
    for (auto &layer : m_layers)
        layer->Resize(oldWidth, oldHeight, width, height, false);
    RebuildStitchImage();
}

} // namespace lacewyn
