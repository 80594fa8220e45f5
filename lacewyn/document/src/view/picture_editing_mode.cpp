// Entering picture editing and entering the chart editing step.
#include <lacewyn/document/work_area_refs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/chart_frame.h>

namespace lacewyn {

int CLacewyn40Doc::BeginPictureEditing() {
    if (m_bPictureEditing)
        return 0;
    if (IsStandardLook() && m_pFrame)
        m_pFrame->ShowPictureToolBar(true);
    if (App().Options().palettesSelector)
        ShowSelectorBar(1);
    SetFramePictureMode(true);
    HideChartPalettes();
    ClearPictureUndo();
    m_pEditedPicture = SharedCopy(m_pPicture);
    m_bPictureEditing = 1;
    if (m_nDisplayMode != DISPLAY_PICTURE) {
        m_nDisplayMode = DISPLAY_PICTURE;
        UpdateAllViewLayouts();
        UpdateAllViews();
        ZoomViewsToHalf();
    }
    return 1;
}

void CLacewyn40Doc::EnterStitchMode() {
    // Ending picture mode sets the flag while the picture is still shown: only a shown chart
    // means the step is already on.
    const bool chartShown = m_nDisplayMode != DISPLAY_PICTURE && m_pStitchImage;
    if (m_pFrame) {
        if (m_pFrame->StitchMode() && chartShown)
            return;
        m_pFrame->SetStitchMode(true);
    }
    if (m_selection)
        DeleteFragment(m_selection);
    m_selection = nullptr;
    if (!chartShown) {
        m_nDisplayMode = DISPLAY_STITCHES;
        if (!m_pStitchImage) {
            ConvertPicture(false);
            RefreshCurrentColor();
            if (!m_pStitchImage)
                return;
        }
        UpdateAllViews();
        UpdatePalettes();
        ZoomViewsToHalf();
        UpdateAllViewLayouts();
    }
    ShowPalettesKeptOpen(false);
}

} // namespace lacewyn
