// The display-mode switches, the view layout update and the steps of the main frame.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/chart_frame.h>

namespace lacewyn {

namespace {

// Reset allows a mode switch to set the zoom, but only when it leaves the picture or repeats the
// current mode. Keep leaves the zoom alone.
enum class ZoomRule { Reset, Keep };

// Shared path of the four chart switches. The new mode is stored only once a stitch image exists,
// and the views, the zoom, the layouts and the palettes then follow from it.
void SwitchToChartMode(CLacewyn40Doc &doc, int mode, bool zoomToHalf, bool force, ZoomRule rule) {
    ChartFrame *frame = doc.m_pFrame;
    if (doc.IsStandardLook() && !doc.m_pStitchImage) {
        if (frame)
            frame->RunPrepareCommand();
        doc.SetModifiedFlag();
    }
    if (!force && doc.m_nDisplayMode == mode)
        return;
    // Worked out before m_nDisplayMode is overwritten, because the test needs the old mode. Going
    // from symbols to blocks keeps the zoom, while going from the picture to blocks resets it.
    const bool resetViews =
        rule == ZoomRule::Reset && (doc.m_nDisplayMode == DISPLAY_PICTURE || doc.m_nDisplayMode == mode);
    if (frame)
        frame->RedrawStepBar();
    if (!doc.m_pStitchImage)
        doc.ConvertPicture(false);
    // The conversion can end without a stitch image. The old mode and the selection then stay as
    // they were.
    if (!doc.m_pStitchImage)
        return;
    doc.SetModifiedFlag();
    // Only a selection made on the picture is dropped; one made on a chart survives a change
    // between chart modes.
    if (doc.m_nDisplayMode == DISPLAY_PICTURE && doc.m_selection) {
        DeleteFragment(doc.m_selection);
        doc.m_selection = nullptr;
    }
    doc.m_nDisplayMode = mode;
    doc.UpdateAllViews();
    if (resetViews) {
        if (zoomToHalf)
            doc.ZoomViewsToHalf();
        else
            doc.ZoomViewsToActualSize();
        doc.UpdateAllViewLayouts();
    }
    doc.UpdatePalettes();
    if (frame)
        frame->SetStitchMode(true);
}

// Layout updates are not re-entered: showing a palette can lay the views out again.
bool layoutUpdateRunning = false;

} // namespace

void CLacewyn40Doc::ShowSymbolChart(bool zoomToHalf, bool force) {
    SwitchToChartMode(*this, DISPLAY_SYMBOLS, zoomToHalf, force, ZoomRule::Reset);
}

void CLacewyn40Doc::ShowStitchPattern(bool zoomToHalf, bool force) {
    SwitchToChartMode(*this, DISPLAY_STITCHES, zoomToHalf, force, ZoomRule::Reset);
}

void CLacewyn40Doc::ShowColorBlocks(bool zoomToHalf, bool force) {
    SwitchToChartMode(*this, DISPLAY_BLOCKS, zoomToHalf, force, ZoomRule::Reset);
}

// The zoom argument is ignored: under ZoomRule::Keep the false passed on is never read.
void CLacewyn40Doc::ShowColorBlocksWithSymbols(bool /*zoomToHalf*/, bool force) {
    SwitchToChartMode(*this, DISPLAY_BLOCKS_SYMBOLS, false, force, ZoomRule::Keep);
}

void CLacewyn40Doc::ShowInitialPicture(bool /*zoomToHalf*/, bool /*force*/) {
    if (m_nDisplayMode == DISPLAY_PICTURE)
        return;
    if (m_pFrame)
        m_pFrame->RedrawStepBar();
    if (m_selection)
        DeleteFragment(m_selection);
    m_selection = nullptr;
    m_nDisplayMode = DISPLAY_PICTURE;
    if (m_pFrame)
        m_pFrame->ReleaseMouseCapture();
    m_nTool = 0;
    // The layout update chooses between showing and hiding palettes by m_nDisplayMode, so the mode
    // has to be stored first.
    UpdateAllViewLayouts();
    UpdateAllViews();
    UpdatePalettes();
    ZoomViewsToHalf();
    if (m_pFrame)
        m_pFrame->SetStitchMode(false);
    UpdateToolsPalette();
}

void CLacewyn40Doc::UpdateAllViewLayouts() {
    if (layoutUpdateRunning)
        return;
    layoutUpdateRunning = true;
    // The destructor clears the flag on every way out, exceptions included. It is declared after
    // the early return, so a nested call cannot clear the flag of the outer one.
    struct Clear {
        ~Clear() { layoutUpdateRunning = false; }
    } clear;
    if (m_pFrame)
        m_pFrame->SetRulerUnitsOfViews();
    if (m_nDisplayMode != DISPLAY_PICTURE)
        ShowPalettesKeptOpen(false);
    else
        HideChartPalettes();
}

void CLacewyn40Doc::ZoomViewsToHalf() {
    if (m_pFrame)
        m_pFrame->ZoomViewsToHalf();
}

void CLacewyn40Doc::ZoomViewsToActualSize() {
    if (m_pFrame)
        m_pFrame->ZoomViewsToActualSize();
}

void CLacewyn40Doc::GoToStep(int step) {
    if (!IsStandardLook() && m_pFrame)
        m_pFrame->GoToStep(step);
}

void CLacewyn40Doc::LeaveStitchMode() {
    if (!m_pFrame || !m_pFrame->StitchMode())
        return;
    m_pFrame->SetStitchMode(false);
    m_nTool = 0;
    // Remembered before the pointer is cleared; the views are redrawn only if there was a
    // selection to remove from them.
    const bool hadSelection = m_selection != nullptr;
    if (m_selection)
        DeleteFragment(m_selection);
    m_selection = nullptr;
    m_pFrame->DestroySelectRegionDialog();
    if (hadSelection)
        UpdateAllViews();
    UpdatePalettes();
    UpdateToolsPalette();
}

void CLacewyn40Doc::InvalidateViewRect(const QRect &rect) {
    if (m_pFrame)
        m_pFrame->RepaintViewRect(rect);
}

} // namespace lacewyn
