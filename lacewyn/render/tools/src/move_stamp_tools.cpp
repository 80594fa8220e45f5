// The neutral tool's object move, the motif stamp and the end of a tool (Esc, "Move Layers").
#include <lacewyn/render/tools/chart_tools.h>

#include "project_pieces.h"
#include "tool_support.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/render/thumbnails/preview_bitmaps.h>
#include <lacewyn/render/tools/edit_tool.h>

namespace lacewyn {

// Starts a move only if no selection shape is chosen and a layer can be selected under the point.
// The layer and its index are read after SelectLayerAt has succeeded, and answering false leaves
// the press to others.
bool ChartTools::BeginMove(QPoint point, ToolView &view) {
    if (view.SelectionShapeChosen())
        return false;
    const QPoint cell = view.ClientToCell(point);
    if (m_doc.m_nDisplayMode == DISPLAY_PICTURE || m_doc.m_bPictureEditing ||
        !m_doc.SelectLayerAt(cell.x(), cell.y()))
        return false;
    m_drag.anchor = m_drag.end = point;
    m_drag.moving = true;
    m_drag.moveUndoPending = true;
    m_drag.moved = m_doc.m_pEditedLayer;
    m_drag.movedIndex = m_doc.m_nEditedLayer;
    view.CaptureMouse();
    // Whether m_moveImage exists decides the rest of the gesture: with it the layer moves once on
    // release, without it the layer moves at each mouse move that reaches another cell.
    if (App().Options().fastMove)
        m_moveImage =
            CreateMoveDragBitmap(m_doc, [&view](const QRect &cells) { return view.CellsToClient(cells); });
    return true;
}

void ChartTools::ShiftMovedLayer(QPoint from, QPoint to, ToolView &view) {
    // The difference of two cells, not of pixels, so movement inside one cell gives a null offset
    // and changes nothing.
    const QPoint offset = view.ClientToCell(to) - view.ClientToCell(from);
    if (offset.isNull() || !m_drag.moved)
        return;
    // The snapshot comes with the first real change, so a move that goes nowhere leaves none.
    if (m_drag.moveUndoPending) {
        m_doc.PushUndo();
        m_drag.moveUndoPending = false;
    }
    m_drag.moved->position += offset;
    // Advanced only when the layer really shifts, so small movements add up. With 10-pixel cells
    // and a press on a cell's left edge, moves to 3, 6 and 9 do nothing and 12 shifts the layer by
    // one.
    m_drag.end = to;
    m_doc.RebuildStitchImageIn(m_doc.ChartRect());
    m_doc.UpdateAllViews();
    view.InvalidateAll();
    m_doc.UpdatePalettes();
}

bool ChartTools::MoveObject(QPoint point, ToolView &view) {
    if (!m_drag.moving)
        return false;
    // Layer 0 stays where it is, but the message still counts as taken while the gesture lasts.
    if (m_drag.movedIndex == 0 || !m_drag.moved)
        return true;
    if (!m_moveImage) {
        ShiftMovedLayer(m_drag.end, point, view);
        return true;
    }
    // The image follows the mouse; the layer moves once, on release.
    const QRect rect = view.CellsToClient(m_drag.moved->GetRect()).translated(point - m_drag.end);
    // During an image drag m_drag.end is still the press point, so the offset above is that of the
    // whole drag, applied to the layer's unmoved rectangle.
    m_drag.dragImageRect = rect;
    DrawDragImageAt(view, rect.topLeft());
    return true;
}

bool ChartTools::EndMove(QPoint point, ToolView &view) {
    if (!m_drag.moving)
        return false;
    if (m_moveImage) {
        RemoveDragImage(view);
        if (m_drag.movedIndex != 0)
            ShiftMovedLayer(m_drag.end, point, view);
        // Besides ending the image mode, this lets DrawDragImageAt fall back to the motif's
        // preview.
        m_moveImage.reset();
    }
    m_drag.moving = false;
    m_drag.moveUndoPending = false;
    // A borrowed pointer to a layer of the document, not to be kept beyond the gesture.
    m_drag.moved = nullptr;
    m_drag.feedbackDrawn = false;
    view.ReleaseMouse();
    return true;
}

// The move image takes precedence over the motif preview. A null preview clears whatever image the
// overlay holds, and feedbackDrawn then becomes false.
void ChartTools::DrawDragImageAt(ToolView &view, QPoint at) {
    const QImage &image = m_moveImage ? *m_moveImage : m_motif.image;
    const QRect changed = view.Overlay().PlaceImage(image, at);
    view.RepaintNow(changed);
    m_drag.feedbackDrawn = !image.isNull();
}

void ChartTools::DrawDragImage(ToolView &view) {
    DrawDragImageAt(view, m_drag.anchor);
}

void ChartTools::RemoveDragImage(ToolView &view) {
    ToolOverlay &overlay = view.Overlay();
    if (overlay.HasImage())
        view.RepaintNow(overlay.PlaceImage(QImage(), overlay.imageAt));
    // A rubber band may still be showing, so the flag follows the band and is not simply cleared.
    m_drag.feedbackDrawn = overlay.HasBand();
}

void ChartTools::ClearFeedback(ToolView &view) {
    view.InvalidateRegion(view.Overlay().Clear());
    m_drag.feedbackDrawn = false;
}

bool ChartTools::ChooseMotif(const QString &path, int colourMode) {
    // Read before any member is touched, so a failure keeps the former motif and tool.
    std::unique_ptr<CLacewyn40Doc> piece = ReadStoredPiece(path, m_doc.Ui());
    if (!piece)
        return false;
    m_motif.path = path;
    m_motif.width = piece->StitchImage()->GetW();
    m_motif.height = piece->StitchImage()->GetH();
    // TrackMotif rebuilds the preview only when its size differs; without this reset, a new motif
    // of equal size would show the old picture.
    m_motif.image = QImage();
    m_motifPiece = std::move(piece);
    m_doc.m_strMotifPath = path;
    m_doc.m_nMotifColorMode = colourMode;
    m_doc.m_nMotifColorIndex = 0;
    m_doc.m_nTool = TOOL_MOTIF_STAMP;
    m_doc.UpdateToolsPalette();
    return true;
}

void ChartTools::TrackMotif(QPoint point, ToolView &view) {
    if (!m_motifPiece)
        return;
    if (m_drag.feedbackDrawn)
        RemoveDragImage(view);
    const int w = m_motif.width, h = m_motif.height;
    const QPoint cell = view.ClientToCell(point);
    // Rows count from the bottom, so the top edge is found by adding. For cell (20, 30) and a 5 by
    // 4 motif, left is 18 and top 32, and the opposite corner is (23, 28).
    const int left = cell.x() - w / 2, top = cell.y() + h / 2;
    m_drag.anchor = view.CellToClient(left, top);
    m_drag.end = view.CellToClient(left + w, top - h);
    const QSize size(m_drag.end.x() - m_drag.anchor.x(), m_drag.end.y() - m_drag.anchor.y());
    // The preview is kept while its pixel size fits and made again when that changes, as after a
    // zoom.
    if (m_motif.image.size() != size) {
        RECT box{0, 0, size.width(), size.height()};
        const std::unique_ptr<QImage> image = CreateChartPreviewBitmap(*m_motifPiece, box);
        m_motif.image = image ? *image : QImage();
    }
    DrawDragImage(view);
}

void ChartTools::StampMotifAtAnchor(QPoint point, ToolView &view) {
    if (!m_motifPiece)
        return;
    if (m_drag.feedbackDrawn)
        RemoveDragImage(view);
    // A refusal returns before the snapshot and the edited flag, so the document is left as it
    // was.
    if (!ConfirmDraw())
        return;
    // The motif's bottom-left cell, from the cell under the mouse as the move placed it.
    const QPoint cell = view.ClientToCell(point);
    const int column = cell.x() - m_motif.width / 2;
    // Halving before subtracting keeps the stamp in line with TrackMotif for odd heights: with row
    // 30 and height 5 this gives 27, while 30 - 5 / 2 would give 28.
    const int row = cell.y() + m_motif.height / 2 - m_motif.height;
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    m_doc.SetModifiedFlag();
    StampMotifAt(column, row);
    m_doc.UpdatePalettes();
    view.RepaintNow(QRect(m_drag.anchor, m_drag.end).normalized());
    // The stamp stays on for further stamps.
    DrawDragImage(view);
}

// Pushes no snapshot itself; StampMotifAtAnchor does so before calling it.
void ChartTools::StampMotifAt(int column, int row) {
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !layer->first || !m_motifPiece)
        return;
    // The motif's flosses are brought into the document's list on a copy of its grids.
    const CLacewyn40Doc &piece = *m_motifPiece;
    WAPtr first(new KvWA2000::WA(*piece.StitchImage(), false));
    WAPtr second(new KvWA2000::WA(*piece.SecondPlane(), false));
    CBSObArray stitches(piece.m_backStitches);
    CFKObArray knots(piece.m_frenchKnots);
    FlossArray flosses(piece.Params().flosses);
    // Must come before stamping, since the copied cells need floss numbers of this document. If it
    // fails, the layer has not been touched.
    if (!m_doc.RemapColors(*first, *second, stitches, knots, flosses))
        return;
    const QPoint at = layer->ChartToLayerCell(QPoint(column, row));
    layer->StampDocument(PatternParts{first.get(), second.get(), &stitches}, at.x(), at.y(),
                         m_doc.NextMotifFloss());
    m_doc.RebuildStitchImageIn(m_doc.ChartRect());
}

void ChartTools::EndTool(ToolView *view) {
    // Read now because the tool number is overwritten below.
    const bool wasStamp = m_doc.m_nTool == TOOL_MOTIF_STAMP;
    if (view) {
        view->ReleaseMouse();
        ClearFeedback(*view);
    }
    m_moveImage.reset();
    // Drops any gesture in progress, including the borrowed layer pointer. The motif and its piece
    // are kept.
    m_drag = ToolDragState{};
    m_doc.m_nTool = TOOL_MOVE;
    m_doc.UpdateToolsPalette();
    if (wasStamp) {
        m_doc.UpdateAllViews();
        if (view)
            view->InvalidateAll();
    }
}

// Changes only the tool number; drag state and overlay are cleared by EndTool.
void ChartTools::ChooseTool(int tool) {
    m_doc.m_nTool = m_doc.m_nTool == tool ? TOOL_MOVE : tool;
    m_doc.UpdateToolsPalette();
}

} // namespace lacewyn
