// The selected part of the chart in project form: what Copy puts on the clipboard and the
// library stores as a motif or blackwork piece.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lacewyn {

namespace {

struct MaskDeleter {
    void operator()(FrgRecord *mask) const { DeleteFragment(mask); }
};

// GetMaskWA hands out a reference of its own.
struct MaskAreaRelease {
    void operator()(KvWA2000::WA *area) const { area->Release(); }
};

// Copies rect of a 24-bit grid into a new grid of the rectangle's size.
WAPtr CutGrid(const KvWA2000::ReadWA &grid, const QRect &rect) {
    // The rectangle must lie inside the grid, as nothing is clipped here; WriteSelectionAsProject
    // has already cut it to the chart.
    WAPtr cut(new KvWA2000::WA(WA_RGB, rect.width(), rect.height(), nullptr, false));
    const auto from = grid.GetReadAccess();
    const auto to = cut->GetAccess();
    // A cell takes three bytes, so a rectangle at x 10 and 4 wide copies 12 bytes from byte 30 of
    // each row.
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(to->GetWriteRow(y), from->GetReadRow(rect.y() + y) + 3 * rect.x(),
                    static_cast<size_t>(3 * rect.width()));
    return cut;
}

// Empties the cells of the cut grid that the selection leaves out.
void EmptyUnselectedCells(KvWA2000::WA &cut, FRAGMENT selection, const QRect &rect, bool inverted, int kind) {
    VXRect maskRect{rect.x(), rect.y(), rect.width(), rect.height()};
    // The mask is declared before its area, so on leaving the function the area is released first
    // and the mask deleted after it.
    std::unique_ptr<FrgRecord, MaskDeleter> mask(CreateMaskIndirect(selection, &maskRect));
    const std::unique_ptr<KvWA2000::WA, MaskAreaRelease> maskArea(mask ? GetMaskWA(mask.get()) : nullptr);
    KvWA2000::WA *maskWA = maskArea.get();
    VXRect maskBounds{};
    // The mask may cover other bounds than the rectangle asked for, so cell positions are
    // converted through the mask's own origin below.
    if (mask)
        GetMaskRect(mask.get(), &maskBounds);
    const auto maskAccess = maskWA ? maskWA->GetReadAccess() : KvWA2000::CPtr<KvWA2000::ReadWA::Access>();
    const auto cells = cut.GetAccess();
    for (int y = 0; y < rect.height(); ++y) {
        uint8_t *row = cells->GetWriteRow(y);
        // With the rectangle at y 10 and the mask at y 11, row 2 of the cut is row 1 of the mask,
        // and row 0 gives -1, which lies outside.
        const int maskY = rect.y() + y - maskBounds.y;
        const bool rowInMask = maskWA && maskY >= 0 && maskY < maskWA->GetH();
        const uint8_t *maskRow = rowInMask ? maskAccess->GetReadRow(maskY) : nullptr;
        for (int x = 0; x < rect.width(); ++x) {
            const int maskX = rect.x() + x - maskBounds.x;
            // Places outside the mask count as 0, and so does everything when there is no mask:
            // the cut is then emptied, or kept whole if the selection is inverted.
            const uint8_t value = maskRow && maskX >= 0 && maskX < maskWA->GetW() ? maskRow[maskX] : 0;
            // A normal selection empties the cells whose mask value is 0; an inverted one empties
            // those whose value is not 0.
            if ((value == 0) != inverted) {
                row[3 * x] = 0;
                // Sets the empty bit beside the default kind, so kind 3 becomes 7. CheckCells
                // skips such a cell when the piece is read back.
                row[3 * x + 1] = static_cast<uint8_t>(kind << 1 | 1);
                row[3 * x + 2] = 0;
            }
        }
    }
}

} // namespace

// Writes the fields in the order ReadCurrentForm expects, so a piece loads like any other project.
// Nothing at all is written without a selection or grids, or when the selection misses the chart,
// so callers must expect an empty device.
void CLacewyn40Doc::WriteSelectionAsProject(QIODevice &file) {
    if (!m_selection || !m_pStitchImage || !m_pSecondPlane)
        return;
    const int chartWidth = m_pStitchImage->GetW();
    const int chartHeight = m_pStitchImage->GetH();
    const bool inverted = IsFrgInverted(m_selection) != 0;
    // An inverted selection takes in what lies outside its fragment, so the fragment's bounds say
    // nothing and the whole chart is used.
    QRect rect(0, 0, chartWidth, chartHeight);
    if (!inverted) {
        VXRect bounds{};
        GetFragmentBoundRect(m_selection, &bounds);
        // A selection may reach past the chart; only the chart's part is stored.
        rect &= QRect(bounds.x, bounds.y, bounds.width, bounds.height);
    }
    if (rect.isEmpty())
        return;

    Archive archive(file, Archive::Store);
    archive.WriteString(QString::fromLatin1(kProjectMagic));
    WriteWorkArea(archive, nullptr);
    WAPtr cells = CutGrid(*m_pStitchImage, rect);
    EmptyUnselectedCells(*cells, m_selection, rect, inverted, m_params.stitchKind);
    WriteWorkArea(archive, cells.get());
    // The second plane is cut but not emptied: it is read only for filled split cells, and the
    // cells left out are already marked empty in the first grid.
    WriteWorkArea(archive, CutGrid(*m_pSecondPlane, rect).get());
    archive.WriteInt32(m_nPictureOrigin);
    archive.WriteInt32(m_nDisplayMode);
    // The canvas size is changed in a copy, so the document keeps its own.
    CStitchParams params(m_params);
    params.canvasWidth = rect.width();
    params.canvasHeight = rect.height();
    params.Serialize(archive);
    archive.WriteString(m_strPicturePath);

    // Back stitches and knots count y from the chart's top.
    const int left = rect.x();
    // Grid rows run the other way, so the rectangle is turned over: in a chart 100 high, one at y
    // 10 and 20 high has its top at 70 and its bottom at 90.
    const int top = chartHeight - rect.y() - rect.height();
    const int right = left + rect.width();
    const int bottom = top + rect.height();
    const auto cornerInside = [&](int x, int y) {
        // Stitch ends lie on grid lines, and 4 cells have 5 lines, so the right and bottom edges
        // belong to the piece.
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    CBSObArray stitches;
    // A stitch is kept only with both ends inside; one that crosses the edge is left out, not
    // shortened. The test uses the rectangle and not the shape of the selection.
    for (const auto &stitch : m_backStitches)
        if (cornerInside(stitch->x1, stitch->y1) && cornerInside(stitch->x2, stitch->y2))
            stitches.AddUnique(std::make_unique<CBackStitch>(
                stitch->x1 - left, stitch->y1 - top, stitch->x2 - left, stitch->y2 - top, stitch->floss,
                stitch->thickness, stitch->flosses));
    stitches.Serialize(archive);
    CFKObArray knots;
    for (const auto &knot : m_frenchKnots) {
        // Knots are placed in half cells: x 21 lies in cell 10, and with the left edge at 10 it
        // moves to 21 - 20 = 1. Here the right and bottom edges are excluded, since cells are
        // compared and not lines.
        const int cellX = knot->x / 2;
        const int cellY = knot->y / 2;
        if (cellX >= left && cellX < right && cellY >= top && cellY < bottom)
            knots.AddKnot(std::make_unique<CFrenchKnot>(knot->x - 2 * left, knot->y - 2 * top, knot->floss,
                                                        knot->value, knot->flosses));
    }
    knots.Serialize(archive);
    // No layers are stored; ReadCurrentForm makes a base layer from the grids and elements above.
    archive.WriteCount(0);
}

} // namespace lacewyn
