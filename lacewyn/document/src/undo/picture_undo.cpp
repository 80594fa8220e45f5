// Picture undo while picture editing is on: earlier versions of the edited picture, sharing
// their unchanged pages.
#include "history.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/chart_frame.h>
#include <lacewyn/document/work_area_refs.h>

namespace lacewyn {

void CLacewyn40Doc::PushPictureUndo() {
    // Without an edited picture there is nothing to keep, and a null entry would break the
    // packed history.
    if (!m_pEditedPicture)
        return;
    // The copy is made before the redo history is cleared, so a failed copy costs no entries.
    WAPtr copy = SharedCopy(m_pEditedPicture);
    ClearHistory(m_pictureRedo);
    PushNewest(m_pictureUndo, std::move(copy));
}

void CLacewyn40Doc::UndoPicture() {
    if (!m_pictureUndo[0] || !m_pEditedPicture)
        return;
    // The copy is the only step here that may fail. The push and the pop cannot throw, so the undo
    // happens completely or not at all.
    WAPtr current = SharedCopy(m_pEditedPicture);
    PushNewest(m_pictureRedo, std::move(current));
    // The entry itself becomes the edited picture, unlike in chart undo, where the document is
    // restored from copies.
    m_pEditedPicture = PopNewest(m_pictureUndo);
}

void CLacewyn40Doc::RedoPicture() {
    if (!m_pictureRedo[0] || !m_pEditedPicture)
        return;
    WAPtr current = SharedCopy(m_pEditedPicture);
    PushNewest(m_pictureUndo, std::move(current));
    m_pEditedPicture = PopNewest(m_pictureRedo);
}

void CLacewyn40Doc::ClearPictureUndo() {
    ClearHistory(m_pictureUndo);
    ClearHistory(m_pictureRedo);
}

bool CLacewyn40Doc::IsStandardLook() const {
    return App().Options().winInterface != 0;
}

void CLacewyn40Doc::SetFramePictureMode(bool on) {
    if (m_pFrame)
        m_pFrame->SetPictureMode(on);
}

// Leaves picture editing and, if the picture was changed and the user agrees, converts the chart
// again from it. The working picture, its history and the selection are dropped in either case.
void CLacewyn40Doc::FinishPictureEditing() {
    if (!m_bPictureEditing)
        return;
    if (IsStandardLook() && m_pFrame)
        m_pFrame->ShowPictureToolBar(false);
    SetFramePictureMode(false);
    // Cleared before the question is asked and the views are updated, so a further call in the
    // meantime returns at once.
    m_bPictureEditing = 0;
    // An undo entry stands for an edit that is still in effect; with every edit undone the
    // question is not asked.
    if (m_pictureUndo[0] && m_pEditedPicture && ConfirmReconvert()) {
        // Taken before the display mode and the picture change, so one chart undo brings back the
        // state before the conversion.
        PushUndo();
        m_nDisplayMode = DISPLAY_PICTURE;
        UpdateAllViewLayouts();
        // The conversion works on the document's picture, so the edited one has to be put in place
        // first.
        m_pPicture = SharedCopy(m_pEditedPicture);
        ConvertPicture(false);
        UpdatePalettes();
    }
    // If the conversion was refused, the edits are lost here; the document's own picture was not
    // touched.
    m_pEditedPicture = nullptr;
    ClearPictureUndo();
    if (m_selection)
        DeleteFragment(m_selection);
    // The fragment has been deleted, so the handle must not stay behind for the view updates
    // below.
    m_selection = nullptr;
    if (m_pFrame)
        m_pFrame->DestroySelectRegionDialog();
    UpdateAllViews();
}

} // namespace lacewyn
