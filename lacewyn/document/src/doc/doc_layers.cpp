/*
 * Looks up, selects and removes layers, and reads the current floss. The selection is a flag
 * stored in the layers themselves, so the lookups of the current layer and its grids all go
 * through one search for that flag and give null when none is set.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

CLayer *CLacewyn40Doc::GetLayer(int index) const {
    if (index < 0 || index >= GetLayerCount())
        return nullptr;
    return m_layers[static_cast<size_t>(index)].get();
}

CLayer *CLacewyn40Doc::GetCurrentLayer() const {
    const int index = GetCurrentLayerIndex();
    return index < 0 ? nullptr : GetLayer(index);
}

// If several layers carry the flag, the lowest index wins.
int CLacewyn40Doc::GetCurrentLayerIndex() const {
    for (int i = 0; i < GetLayerCount(); ++i)
        if (m_layers[static_cast<size_t>(i)]->current)
            return i;
    return -1;
}

KvWA2000::WA *CLacewyn40Doc::GetCurrentLayerGrid() const {
    const CLayer *layer = GetCurrentLayer();
    return layer ? layer->first.get() : nullptr;
}

KvWA2000::WA *CLacewyn40Doc::GetCurrentLayerSecondGrid() const {
    const CLayer *layer = GetCurrentLayer();
    return layer ? layer->second.get() : nullptr;
}

// An index outside the list clears the flag everywhere and leaves no current layer; the palette
// and views are refreshed all the same.
void CLacewyn40Doc::SetCurrentLayer(int index) {
    if (m_layers.empty())
        return;
    for (int i = 0; i < GetLayerCount(); ++i)
        m_layers[static_cast<size_t>(i)]->current = i == index ? 1 : 0;
    RefreshCurrentLayer();
    UpdateAllViews();
}

void CLacewyn40Doc::RemoveAllLayers() {
    m_layers.clear();
    // The edited layer is forgotten together with the list, so that no pointer to a destroyed
    // layer stays behind.
    m_pEditedLayer = nullptr;
    m_nEditedLayer = -1;
}

void CLacewyn40Doc::RefreshCurrentLayer() {
    if (CLayer *layer = GetCurrentLayer())
        layer->UpdateThumbnail(m_params);
    Ui().RefreshLayersPalette();
}

// An index out of range is reset to 0 in the document itself, not just for this call. Red is the
// lowest byte: red 255, green 128, blue 0 gives 0x80FF. Without flosses the result is 0, the same
// as black.
uint32_t CLacewyn40Doc::GetCurrentColorRGB() {
    if (m_params.currentFloss < 0 || m_params.currentFloss >= m_params.FlossCount())
        m_params.currentFloss = 0;
    if (m_params.flosses.empty())
        return 0;
    const CFlossColor &floss = FlossAt(m_params.flosses, m_params.currentFloss);
    return uint32_t{floss.red} | uint32_t{floss.green} << 8 | uint32_t{floss.blue} << 16;
}

int CLacewyn40Doc::GetCurrentSymbol() {
    if (m_params.currentFloss < 0 || m_params.currentFloss >= m_params.FlossCount())
        m_params.currentFloss = 0;
    if (m_params.flosses.empty())
        return -1;
    return FlossAt(m_params.flosses, m_params.currentFloss).symbol;
}

} // namespace lacewyn
