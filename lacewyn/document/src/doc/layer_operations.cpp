/*
 * Edits the stack of layers that a chart is composed from: selecting, reordering, hiding, deleting
 * and adding layers, and stamping motifs or a stitch kind onto the current one. Index 0 is the
 * base at the bottom and the last index is the top, and the index guards keep the base in place.
 * The layers are the source and m_pStitchImage is derived from them, so a changed layer shows only
 * after RebuildStitchImage; InsertProject saves that work by composing just the layer it adds.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <lacewyn/document/work_area_refs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/project/project_file.h>

#include <algorithm>

namespace lacewyn {

namespace {

// The scale that fits `from` cells into `to`, never above 1:1 nor below 1.
int FitScale(int to, int from) {
    // Scales are in thousandths, and the product is taken in 64 bits because `to` * 1000 overflows
    // an int above about 2.1 million. Fitting 300 cells into 200 gives 666; fitting 100 into 200
    // gives 2000, which the clamp holds at 1000.
    const int64_t scale = int64_t(to) * 1000 / std::max(1, from);
    return static_cast<int>(std::clamp<int64_t>(scale, 1, 1000));
}

} // namespace

// The image is rebuilt before the views and palettes are refreshed, so that they find the new
// composition and not the old one.
void CLacewyn40Doc::AfterLayerChange() {
    RebuildStitchImage();
    UpdateAllViews();
    UpdatePalettes();
}

// Walks from the top layer down, so where layers overlap the uppermost visible one wins.
int CLacewyn40Doc::SelectLayerAt(int column, int row) {
    for (int i = GetLayerCount() - 1; i >= 0; --i) {
        CLayer *layer = m_layers[static_cast<size_t>(i)].get();
        if (!layer->visible || !layer->GetRect().contains(column, row))
            continue;
        m_pEditedLayer = layer;
        m_nEditedLayer = i;
        SetCurrentLayer(i);
        // With a single layer the result is 0 although the layer has just been selected, so 0 does
        // not prove that the cell was missed.
        return GetLayerCount() > 1 ? 1 : 0;
    }
    return 0;
}

// Index 1 is refused as well, since swapping it with 0 would move the base. The swap exchanges the
// owning pointers and leaves the layer objects where they are, so m_pEditedLayer still points at
// the same layer.
void CLacewyn40Doc::SwapLayerWithPrevious(int index) {
    if (index < 2 || index >= GetLayerCount())
        return;
    std::swap(m_layers[static_cast<size_t>(index)], m_layers[static_cast<size_t>(index - 1)]);
    AfterLayerChange();
}

// The base may not move up and the top layer has no next one: with four layers only 1 and 2 are
// accepted.
void CLacewyn40Doc::SwapLayerWithNext(int index) {
    if (index < 1 || index >= GetLayerCount() - 1)
        return;
    std::swap(m_layers[static_cast<size_t>(index)], m_layers[static_cast<size_t>(index + 1)]);
    AfterLayerChange();
}

void CLacewyn40Doc::SetLayerVisible(int index, bool visible) {
    if (index < 1 || index >= GetLayerCount())
        return;
    m_layers[static_cast<size_t>(index)]->visible = visible;
    AfterLayerChange();
}

// The base cannot be deleted, which also guarantees that a layer below the deleted one is there to
// become current.
void CLacewyn40Doc::DeleteLayer(int index) {
    if (index < 1 || index >= GetLayerCount())
        return;
    // Recorded after the index check, so a refused call adds no undo step, and before the first
    // change, while the layer is still in the stack.
    PushUndo();
    // Read now because the erase destroys the layer that holds the flag.
    const bool wasCurrent = m_layers[static_cast<size_t>(index)]->current != 0;
    // The erase would leave this pointer dangling, so it is cleared along with its index.
    if (m_pEditedLayer == m_layers[static_cast<size_t>(index)].get()) {
        m_pEditedLayer = nullptr;
        m_nEditedLayer = -1;
    }
    m_layers.erase(m_layers.begin() + index);
    // Deleting current layer 3 marks layer 2, whose index the erase has not shifted.
    if (wasCurrent)
        m_layers[static_cast<size_t>(index - 1)]->current = 1;
    AfterLayerChange();
}

// Adds another project as the new top layer, shrunk if needed to fit the chart. Returns 1 when it
// was added and 0 when refused; the refusals come before PushUndo, so they leave no undo step.
int CLacewyn40Doc::InsertProject(CLacewyn40Doc &project, bool atSelection) {
    if (!m_pStitchImage || !project.m_pStitchImage || !project.m_pSecondPlane)
        return 0;
    if (!project.UsesOnlyItsFlosses()) {
        Ui().MessageBoxText(
            QStringLiteral("The pattern names a floss it does not hold and cannot be inserted."),
            MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    PushUndo();
    // Must come before the planes, back stitches and knots are taken over below, because the layer
    // is tied to this chart's floss array and its cells have to name flosses from it.
    RemapCheckedColors(*project.m_pStitchImage, *project.m_pSecondPlane, project.m_backStitches,
                       project.m_frenchKnots, project.m_params.flosses);
    const int width = m_pStitchImage->GetW(), height = m_pStitchImage->GetH();
    const int projectWidth = project.m_pStitchImage->GetW(), projectHeight = project.m_pStitchImage->GetH();
    auto layer = std::make_unique<CLayer>();
    // Each axis is fitted on its own, so proportions can change: 300 x 100 cells in a 200 x 200
    // chart get scales 666 and 1000.
    layer->scaleX = FitScale(width, projectWidth);
    layer->scaleY = FitScale(height, projectHeight);
    // Centres the scaled pattern: 100 cells in a chart 200 wide start at column 50.
    layer->position = QPoint((width - projectWidth * layer->scaleX / 1000) / 2,
                             (height - projectHeight * layer->scaleY / 1000) / 2);
    layer->first = SharedCopy(project.m_pStitchImage);
    layer->second = SharedCopy(project.m_pSecondPlane);
    layer->backStitches = project.m_backStitches;
    layer->knots = project.m_frenchKnots;
    layer->SetFlossArray(&m_params.flosses);
    // A selection changes only where the layer's corner goes, not its scale. Without one the
    // centred position stays.
    VXRect bound{};
    if (atSelection && m_selection && GetFragmentBoundRect(m_selection, &bound))
        layer->position = QPoint(bound.x, bound.y);
    // The new layer lies on top of the others, so composing it over the chart as it stands gives
    // what a rebuild of every layer would.
    const CLayer &added = *layer;
    // The move hands over ownership but not the object itself, so `added` still refers to the
    // layer now in the stack.
    m_layers.push_back(std::move(layer));
    ComposeLayerInRect(added, &m_params.flosses, added.GetRect(), kIdentityColorMap, true);
    SetCurrentLayer(GetLayerCount() - 1);
    UpdatePalettes();
    return 1;
}

// The old selection goes first. The document then keeps what CreateFragmentIndirect makes from the
// argument, not the handle passed in; null just clears the selection.
void CLacewyn40Doc::SetSelection(FRAGMENT fragment) {
    DeleteSelection();
    if (fragment)
        m_selection = CreateFragmentIndirect(fragment);
}

void CLacewyn40Doc::ApplyDefaultStitchToLayer() {
    KvWA2000::WA *grid = GetCurrentLayerGrid();
    if (!m_pStitchImage || !grid)
        return;
    // The kind sits above the lowest bit of a cell's second byte. Each cell keeps its own empty
    // bit, so kind 3 becomes 6 in a stitched cell and 7 in an empty one.
    const auto kind = static_cast<uint8_t>(m_params.stitchKind << 1);
    const auto access = grid->GetAccess();
    for (int y = 0; y < grid->GetH(); ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < grid->GetW(); ++x)
            row[3 * x + 1] = static_cast<uint8_t>(kind | (row[3 * x + 1] & kEmptyBit));
    }
    RebuildStitchImage();
}

// Asks before drawing on a text layer. Yes clears the text mark, so the question does not return
// for that layer while the mark stays clear; any other answer leaves it set and refuses the
// drawing.
int CLacewyn40Doc::ConfirmDrawOnLayer() {
    CLayer *layer = GetCurrentLayer();
    if (!layer)
        return 0;
    if (!layer->textLayer)
        return 1;
    if (Ui().StandardMessageBoxId(IDS_DRAW_ON_TEXT_LAYER, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    layer->textLayer = 0;
    return 1;
}

// Gives the floss index for the next motif, or -1 when the chart has no flosses or the mode picks
// none.
int CLacewyn40Doc::NextMotifFloss() {
    const int count = m_params.FlossCount();
    if (count <= 0)
        return -1;
    switch (m_nMotifColorMode) {
    case 1:
        return m_params.currentFloss;
    case 2: {
        // The second modulo brings a negative counter into range: -1 with 5 flosses gives 4.
        const int floss = ((m_nMotifColorIndex % count) + count) % count;
        ++m_nMotifColorIndex;
        return floss;
    }
    case 5:
        return static_cast<int>(m_motifRandom() % static_cast<unsigned>(count));
    default:
        return -1;
    }
}

// Stamps a motif file onto the current layer, which must exist and be visible. The motif is loaded
// as a document of its own and freed on return.
int CLacewyn40Doc::StampMotifAt(const QString &path, int column, int row) {
    CLayer *layer = GetCurrentLayer();
    if (!layer || !layer->visible)
        return 0;
    const std::unique_ptr<CLacewyn40Doc> motif = LoadDetachedProjectFile(path);
    // The reader has already refused cells naming flosses the motif does not hold.
    if (!motif->m_pStitchImage || !motif->m_pSecondPlane ||
        !RemapColors(*motif->m_pStitchImage, *motif->m_pSecondPlane, motif->m_backStitches,
                     motif->m_frenchKnots, motif->m_params.flosses))
        return 0;
    // Chosen only once the motif has loaded and been remapped, so a failed stamp does not use up a
    // step of the colour cycle or a random draw.
    const int floss = NextMotifFloss();
    // The arguments are chart cells, while the stamp needs cells of a layer that may be moved and
    // scaled.
    int x = column, y = row;
    ChartToLayerXY(*layer, &x, &y);
    layer->StampDocument({motif->m_pStitchImage.get(), motif->m_pSecondPlane.get(), &motif->m_backStitches},
                         x, y, floss);
    RebuildStitchImage();
    return 1;
}

} // namespace lacewyn
