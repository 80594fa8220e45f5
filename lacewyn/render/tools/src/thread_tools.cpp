// Thread replacement and removal, and the fill of the selection with a blackwork piece.
#include <lacewyn/render/tools/chart_tools.h>

#include "project_pieces.h"
#include "tool_support.h"

#include <lacewyn/render/tools/selection_mask.h>

namespace lacewyn {

namespace {

constexpr uint8_t kAllQuarters = 0b1111;

QSize ChartSize(const CLacewyn40Doc &doc) {
    return doc.ChartRect().size();
}

} // namespace

void ChartTools::ChangeThreadAt(int x, int y, ToolView &view) {
    ThreadAt(x, y, view, true);
}

void ChartTools::ClearThreadAt(int x, int y, ToolView &view) {
    ThreadAt(x, y, view, false);
}

void ChartTools::ThreadAt(int x, int y, ToolView &view, bool replace) {
    int quarter = 0;
    const QPoint cell = view.ClientToCellQuadrant(QPoint(x, y), &quarter);
    if (!m_doc.StitchImage() || !m_doc.SecondPlane() || !m_doc.ChartRect().contains(cell)) {
        m_doc.Ui().Beep();
        return;
    }
    const uint8_t *first = m_doc.StitchImage()->GetReadAccess()->GetReadRow(cell.y()) + 3 * cell.x();
    const uint8_t *second = m_doc.SecondPlane()->GetReadAccess()->GetReadRow(cell.y()) + 3 * cell.x();
    const int kind = (first[1] >> 1) & 0x7F;
    if (first[1] & kEmptyBit || kind >= kStitchKindCount) {
        m_doc.Ui().Beep();
        return;
    }
    // A partial stitch answers only on the quarters it covers; only the split kinds keep the
    // other quarters' flosses in the second plane (other kinds may hold stale bytes there).
    const uint8_t covered = kKindQuarters[static_cast<size_t>(kind)];
    if (covered != kAllQuarters && (quarter < 0 || quarter > 3 || !(covered & (1 << quarter)))) {
        m_doc.Ui().Beep();
        return;
    }
    const int floss = kind >= kFirstSplitKind && quarter > 0 ? second[quarter - 1] : first[0];
    if (replace)
        ReplaceThread(floss);
    else
        RemoveThread(floss);
}

void ChartTools::ReplaceThread(int floss) {
    ApplyToSelection(m_doc.Params().currentFloss, floss);
}

void ChartTools::RemoveThread(int floss) {
    ApplyToSelection(-1, floss);
}

void ChartTools::ApplyToSelection(int newFloss, int oldFloss) {
    const SelectionMask mask(m_doc.m_selection, ChartSize(m_doc));
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    if (mask.IsValid())
        for (const auto &layer : m_doc.m_layers)
            if (layer->visible)
                layer->ReplaceColorInMask(mask.Selection(), newFloss, oldFloss);
    m_doc.RebuildStitchImageIn(m_doc.ChartRect());
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

bool ChartTools::FillSelectionWithProject(const QString &path, int colourMode) {
    // The piece is read before anything changes, so a bad file leaves the document as it was.
    const std::unique_ptr<CLacewyn40Doc> piece = ReadStoredPiece(path, m_doc.Ui());
    if (!piece)
        return false;
    const SelectionMask mask(m_doc.m_selection, ChartSize(m_doc));
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    if (mask.IsValid())
        for (const auto &layer : m_doc.m_layers)
            if (layer->visible && layer->current)
                layer->FillSelectionWithBlackwork(mask.Selection(), PiecePattern(*piece),
                                                  m_doc.Params().currentFloss, &m_doc.m_params.flosses,
                                                  colourMode);
    m_doc.RebuildStitchImageIn(m_doc.ChartRect());
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
    return true;
}

} // namespace lacewyn
