// Chart undo: whole-document snapshots whose work areas share their pages with the document and
// that hold none of the bitmaps cells are drawn from.
#include "history.h"
#include <lacewyn/document/work_area_refs.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

// Must be called before the chart is changed, since it keeps the present state. The snapshot is
// made first, so if that fails neither history has been touched. The redo entries go because they
// no longer follow from the new state.
void CLacewyn40Doc::PushUndo() {
    if (!m_pStitchImage)
        return;
    auto snapshot = Snapshot();
    SetModifiedFlag();
    ClearHistory(m_redo);
    PushNewest(m_undo, std::move(snapshot));
}

void CLacewyn40Doc::Undo() {
    if (!m_undo[0])
        return;
    // The present state is kept before it is overwritten; it becomes the newest redo entry.
    auto current = Snapshot();
    RestoreSnapshot(*m_undo[0]);
    // The entry is dropped only after it has been restored, so a failed restore leaves both
    // histories as they were.
    PopNewest(m_undo);
    PushNewest(m_redo, std::move(current));
    ScaleCellBitmaps();
}

void CLacewyn40Doc::Redo() {
    if (!m_redo[0])
        return;
    auto current = Snapshot();
    // Works as Undo does with the two histories exchanged.
    RestoreSnapshot(*m_redo[0]);
    PopNewest(m_redo);
    PushNewest(m_undo, std::move(current));
    ScaleCellBitmaps();
}

void CLacewyn40Doc::RestoreSnapshot(const CLacewyn40Doc &snapshot) {
    // Every copy is made before anything of the document changes.
    WAPtr picture = SharedCopy(snapshot.m_pPicture);
    WAPtr stitchImage = SharedCopy(snapshot.m_pStitchImage);
    // A second plane has no use without its stitch grid, so it is copied only along with one.
    WAPtr secondPlane = snapshot.m_pStitchImage ? SharedCopy(snapshot.m_pSecondPlane) : WAPtr();
    CStitchParams params(snapshot.m_params, CStitchParams::WithoutBitmaps{}); // built by the assignment
    CBSObArray backStitches(snapshot.m_backStitches);
    CFKObArray knots(snapshot.m_frenchKnots);
    std::vector<std::unique_ptr<CLayer>> layers;
    layers.reserve(snapshot.m_layers.size());
    for (const auto &layer : snapshot.m_layers)
        layers.push_back(std::make_unique<CLayer>(*layer));
    // Goes before the moves because it still has bitmaps to build; after it the prepared copies
    // are only put in place.
    m_params = params;

    m_pPicture = std::move(picture);
    m_pStitchImage = std::move(stitchImage);
    m_pSecondPlane = std::move(secondPlane);
    m_nDisplayMode = snapshot.m_nDisplayMode;
    m_nPictureOrigin = snapshot.m_nPictureOrigin;
    m_backStitches = std::move(backStitches);
    m_frenchKnots = std::move(knots);
    m_layers = std::move(layers);
    m_pEditedLayer = nullptr;
    m_nEditedLayer = -1;
    // The snapshot is dropped soon after this returns, so the elements must refer to this
    // document's flosses and not to those of the snapshot.
    const FlossArray *flosses = &m_params.flosses;
    m_backStitches.SetFlossArray(flosses);
    m_frenchKnots.SetFlossArray(flosses);
    for (auto &layer : m_layers)
        layer->SetFlossArray(flosses);
}

void CLacewyn40Doc::ClearChartUndo() {
    ClearHistory(m_undo);
    ClearHistory(m_redo);
}

} // namespace lacewyn
