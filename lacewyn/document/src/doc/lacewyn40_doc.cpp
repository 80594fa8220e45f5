/*
 * Creates, copies, empties and autosaves the document. Copies come in two forms: a snapshot holds
 * the pattern data without bitmaps, and a full copy is a snapshot whose bitmaps are then built. In
 * both, back stitches, knots and layers are pointed at the new document's own floss list. Emptying
 * releases pictures, planes, layers, selection and histories, and clears the edited flag that
 * decides whether a new conversion needs confirmation.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <lacewyn/document/work_area_refs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/model/cell_bitmaps.h>

#include <cstring>

namespace lacewyn {

CLacewyn40Doc::CLacewyn40Doc() : m_params(BrandSearch::Optional) {
    AllocateCellBitmaps();
}

// The delegated constructor has to run first, since the stitch bitmaps are built from the
// parameters it copies.
CLacewyn40Doc::CLacewyn40Doc(const CLacewyn40Doc &src) : CLacewyn40Doc(src, SnapshotOnly{}) {
    m_params.BuildStitchBitmaps();
    AllocateCellBitmaps();
}

// Selection, histories and picture editing state are not carried over.
CLacewyn40Doc::CLacewyn40Doc(const CLacewyn40Doc &src, SnapshotOnly)
    : m_params(src.m_params, CStitchParams::WithoutBitmaps{}), m_pUi(src.m_pUi) {
    m_pPicture = SharedCopy(src.m_pPicture);
    m_pStitchImage = SharedCopy(src.m_pStitchImage);
    if (src.m_pStitchImage)
        m_pSecondPlane = SharedCopy(src.m_pSecondPlane);
    m_nDisplayMode = src.m_nDisplayMode;
    m_nPictureOrigin = src.m_nPictureOrigin;
    for (const auto &stitch : src.m_backStitches)
        m_backStitches.Append(std::make_unique<CBackStitch>(*stitch));
    for (const auto &knot : src.m_frenchKnots)
        m_frenchKnots.Append(std::make_unique<CFrenchKnot>(*knot));
    // The copied elements must not keep pointing at the source's floss list, which may change or
    // be destroyed before this copy. The layers below get the same treatment.
    m_backStitches.SetFlossArray(&m_params.flosses);
    m_frenchKnots.SetFlossArray(&m_params.flosses);
    for (const auto &layer : src.m_layers) {
        auto copy = std::make_unique<CLayer>(*layer);
        copy->SetFlossArray(&m_params.flosses);
        m_layers.push_back(std::move(copy));
    }
}

std::unique_ptr<CLacewyn40Doc> CLacewyn40Doc::Snapshot() const {
    return std::unique_ptr<CLacewyn40Doc>(new CLacewyn40Doc(*this, SnapshotOnly{}));
}

CLacewyn40Doc::~CLacewyn40Doc() {
    // The selection is released by an explicit DeleteFragment call, so the destructor has to make
    // it.
    DeleteSelection();
}

// Gives each cell block a fresh header and zeroes the canvas bitmap and masks, so that scaling
// starts from defined contents.
void CLacewyn40Doc::AllocateCellBitmaps() {
    for (auto &block : m_cellInfos) {
        block = std::make_unique<CellInfoBlock>();
        WriteFlossHeader(block->data());
    }
    m_pCanvasDib.assign(kCellBitmapBytes, 0);
    for (auto &mask : m_stitchMasks)
        mask.assign(256, 0);
}

void CLacewyn40Doc::DeleteSelection() {
    if (m_selection)
        DeleteFragment(m_selection);
    // Clearing the handle makes a second call harmless, as when the destructor follows
    // DeleteContents.
    m_selection = nullptr;
}

// The slots themselves stay in place; just their contents are released.
void CLacewyn40Doc::ClearHistories() {
    for (auto &picture : m_pictureUndo)
        picture = nullptr;
    for (auto &picture : m_pictureRedo)
        picture = nullptr;
    for (auto &snapshot : m_undo)
        snapshot.reset();
    for (auto &snapshot : m_redo)
        snapshot.reset();
}

void CLacewyn40Doc::DeleteContents() {
    // Finishing picture editing would only hand the edited picture to the picture released
    // below, so leaving the mode is enough here.
    m_pPicture = nullptr;
    DeleteSelection();
    m_pEditedPicture = nullptr;
    m_bPictureEditing = 0;
    m_pStitchImage = nullptr;
    m_pSecondPlane = nullptr;
    RemoveAllLayers();
    ClearHistories();
    Ui().HideRulers();
    m_backStitches.RemoveAll();
    m_frenchKnots.RemoveAll();
    Ui().HidePalettes();
    m_bKeepProportions = 1;
    m_bChartEdited = 0;
}

// Returns 1 to go ahead. An unedited chart needs no question, and an answer other than Yes counts
// as a refusal.
int CLacewyn40Doc::ConfirmReconvert() {
    if (!m_bChartEdited)
        return 1;
    return Ui().MessageBoxId(IDS_RECONVERT_WARNING, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

void CLacewyn40Doc::AutoSave() {
    if (!IsModified())
        return;
    if (!m_strPathName.isEmpty()) {
        if (Ui().SaveDocument(m_strPathName)) {
            // A success re-arms the notice, so a later failure is reported again.
            m_bAutoSaveFailureShown = false;
            return;
        }
        // The unsaved changes stay marked; the status bar says so once, not at every attempt.
        SetModifiedFlag();
        if (!m_bAutoSaveFailureShown)
            App().SetStatusText(QStringLiteral("Autosave failed: the project could not be saved."));
        m_bAutoSaveFailureShown = true;
        return;
    }
    // Without a file name there is nowhere to save quietly, so the user is told and the normal
    // save command is sent.
    Ui().MessageBoxId(IDS_AUTOSAVE_NO_NAME, MB_OK);
    Ui().SendCommand(kSaveProject);
}

} // namespace lacewyn
