/*
 * Changes the size of the chart's canvas, or its kind, fabric counts and colour, through the
 * settings prompts. Both handlers fill a request from the document's parameters, and leave without
 * touching the document when the prompt is cancelled or the answer brings no change they act on.
 * Otherwise they take the undo snapshot, write and store the parameters, and only then bring the
 * chart or its bitmaps, the views and the palettes into line, since these steps follow from the
 * new values.
 */
#include <lacewyn/commands/settings/settings_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

namespace {

// What the size dialog starts with: with a picture not yet edited as a chart, the picture's
// proportions and the margins; otherwise the canvas itself and no margins.
CanvasSizeRequest SizeRequest(const CLacewyn40Doc &doc) {
    const CStitchParams &params = doc.m_params;
    CanvasSizeRequest request{.width = params.canvasWidth,
                              .height = params.canvasHeight,
                              .horzRes = params.fabricAcross,
                              .vertRes = params.fabricDown,
                              .units = App().Options().rulersUnits != 0 ? 1 : 0,
                              .propWidth = params.canvasWidth,
                              .propHeight = params.canvasHeight};
    if (doc.m_pPicture && !doc.m_bChartEdited) {
        const QSize cell = doc.GetCellSize();
        // Weighted by the cell's other side so that the ratio, counted in stitches, keeps the
        // picture's shape on cells that are not square. A 300 by 200 picture on cells 10 wide and
        // 20 high gives 6000 to 2000, or 3:1 in stitches, which measures 30:20 on the chart, the
        // picture's 3:2.
        request.propWidth = doc.m_pPicture->GetW() * cell.height();
        request.propHeight = doc.m_pPicture->GetH() * cell.width();
        request.margins = params.margins;
        request.hasPicture = true;
    }
    return request;
}

} // namespace

void SettingsCommands::CanvasSize() {
    const CanvasSizeRequest request = SizeRequest(m_doc);
    const std::optional<CanvasSizeAnswer> answer = m_prompts.AskCanvasSize(request);
    if (!answer)
        return;
    const bool sizeChanged = answer->width != request.width || answer->height != request.height;
    // Margins count only with a picture that is still unedited; otherwise the request carries
    // zeros and the answer's margins are ignored.
    if (!sizeChanged && !(request.hasPicture && answer->margins != request.margins))
        return;
    CStitchParams &params = m_doc.m_params;
    m_doc.m_bKeepProportions = 0;
    m_doc.PushUndo();
    params.canvasWidth = answer->width;
    params.canvasHeight = answer->height;
    if (request.hasPicture)
        params.margins = answer->margins;
    // Written after storing, so the profile holds the size just chosen.
    params.WriteSettings();
    if (m_doc.m_pStitchImage) {
        // Without a picture, or in change mode 2, the present chart itself is resized. Otherwise
        // the picture is the source, and the chart is converted from it again, at once or later.
        if (!m_doc.m_pPicture || m_doc.GetCanvasChangeMode() == 2) {
            m_doc.SetCanvasSize(answer->width, answer->height);
        } else if (m_doc.m_nDisplayMode != DISPLAY_PICTURE) {
            m_doc.ConvertPicture(0);
            m_doc.UpdateAllViews();
        } else {
            // The chart is made afresh at the next conversion.
            m_doc.m_pStitchImage = nullptr;
            m_doc.m_pSecondPlane = nullptr;
            m_doc.RemoveAllLayers();
        }
    }
    if (m_doc.m_nDisplayMode == DISPLAY_PICTURE) {
        m_doc.UpdatePalettes();
    } else if (m_doc.m_pStitchImage) {
        m_doc.UpdateAllViews();
        m_doc.UpdatePalettes();
    }
}

void SettingsCommands::Canvas() {
    CStitchParams &params = m_doc.m_params;
    const CanvasRequest request{.kind = params.canvasKind,
                                .units = App().Options().prefUnits,
                                .horzRes = params.fabricAcross,
                                .vertRes = params.fabricDown,
                                .color = params.canvasColor};
    const std::optional<CanvasRequest> answer = m_prompts.AskCanvas(request);
    if (!answer)
        return;
    // Kept apart from the other changes because it also picks the kind of view update below. It
    // compares with the request, as the parameters are overwritten by then.
    const bool countChanged = answer->horzRes != request.horzRes || answer->vertRes != request.vertRes;
    if (!countChanged && answer->color == request.color && answer->kind == request.kind)
        return;
    m_doc.PushUndo();
    params.canvasKind = answer->kind;
    params.fabricAcross = answer->horzRes;
    params.fabricDown = answer->vertRes;
    params.canvasColor = answer->color;
    params.WriteSettings();
    // The bitmaps belong to the parameters, so they are built after the new values are in place
    // and scaled to the cells before any view redraws.
    params.BuildStitchBitmaps();
    m_doc.ScaleCellBitmaps();
    // New counts change the cells' aspect and with it the views' layout.
    if (countChanged)
        m_doc.UpdateAllViewLayouts();
    else
        m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

} // namespace lacewyn
