/*
 * Carries out the layer commands on a document and a service registry that it only refers to. An
 * id reaches its handler through the rows of Registrations, from a command table or from Run.
 * Since Run asks no rules, handlers check for themselves that there is something to work on. Those
 * that push a snapshot here do so after the last early return and before the first change to the
 * document, so a cancelled dialog leaves no undo step.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/layers/layer_commands.h>

#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/layers/layer_command_ids.h>
#include <lacewyn/commands/layers/layer_prompts.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

using namespace layer_commands;

LayerCommands::LayerCommands(CLacewyn40Doc &doc, const ServiceRegistry &services)
    : m_doc(doc), m_services(services) {}

// The rows capture this, so the object must outlive any table that holds them.
std::vector<CommandRegistration> LayerCommands::Registrations() {
    const CommandRow::Gate prompts = m_services.GateFor<LayerPrompts>();
    return {
        {kLayerNew, {.run = [this](int) { NewLayer(); }}},
        {kLayerDuplicate, {.run = [this](int) { Duplicate(); }}},
        {kLayerShowHide, {.run = [this](int) { ShowHide(); }}},
        {kLayerDelete, {.run = [this](int) { Delete(); }}},
        {kLayerUp, {.run = [this](int) { Up(); }}},
        {kLayerDown, {.run = [this](int) { Down(); }}},
        {kLayerConvertText, {.run = [this](int) { ConvertText(); }}},
        {kLayerResize, {.run = [this](int) { Resize(); }, .service = prompts}},
        {kLayerRotate, {.run = [this](int) { Rotate(); }, .service = prompts}},
    };
}

// True means that the id was known, not that something changed: a handler that returns early still
// counts as run.
bool LayerCommands::Run(int id) {
    return RunRegistered(Registrations(), id, DocumentFailureReport(m_doc));
}

// The image comes first, so that the views repaint from the changed layers.
void LayerCommands::AfterChange() {
    m_doc.RebuildStitchImage();
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

void LayerCommands::NewLayer() {
    if (!m_doc.m_pStitchImage)
        return;
    auto layer = std::make_unique<CLayer>(m_doc.m_pStitchImage->GetW(), m_doc.m_pStitchImage->GetH());
    layer->SetFlossArray(&m_doc.m_params.flosses);
    // Pushed while the new layer is still outside the list, so undo returns to a list without it.
    m_doc.PushUndo();
    m_doc.m_layers.push_back(std::move(layer));
    m_doc.RebuildStitchImage();
    m_doc.SetCurrentLayer(m_doc.GetLayerCount() - 1);
    m_doc.m_bChartEdited = 1;
    m_doc.UpdatePalettes();
}

void LayerCommands::Duplicate() {
    const CLayer *current = m_doc.GetCurrentLayer();
    if (!current)
        return;
    auto copy = std::make_unique<CLayer>(*current);
    copy->position += QPoint(kDuplicateOffsetX, kDuplicateOffsetY);
    // Taken before the move below, which leaves copy null.
    const QRect area = copy->GetRect();
    m_doc.PushUndo();
    m_doc.m_layers.push_back(std::move(copy));
    // Only the copy's rectangle changes; ComposeLayersInRect keeps to the chart.
    m_doc.ComposeLayersInRect(area);
    m_doc.SetCurrentLayer(m_doc.GetLayerCount() - 1);
    m_doc.m_bChartEdited = 1;
    m_doc.UpdatePalettes();
}

void LayerCommands::ShowHide() {
    const int index = m_doc.GetCurrentLayerIndex();
    // Covers both the base layer at 0 and no current layer, which is -1.
    if (index <= 0)
        return;
    m_doc.SetLayerVisible(index, m_doc.GetLayer(index)->visible ? 0 : 1);
    // No snapshot, yet the project changed: closing must ask before losing it.
    m_doc.SetModifiedFlag();
}

void LayerCommands::Delete() {
    const int index = m_doc.GetCurrentLayerIndex();
    // DeleteLayer itself pushes the snapshot and keeps the base layer.
    if (index >= 0)
        m_doc.DeleteLayer(index);
}

// A swap the document refuses leaves the same pointer at index. With layers B, A, T, moving A up
// from 1 puts T there, so the project is modified; moving T up from 2 changes nothing.
template <typename Swap> void LayerCommands::MoveCurrent(Swap swap) {
    const int index = m_doc.GetCurrentLayerIndex();
    if (index < 0)
        return;
    const CLayer *before = m_doc.GetLayer(index);
    swap(index);
    if (m_doc.GetLayer(index) != before)
        m_doc.SetModifiedFlag();
}

void LayerCommands::Up() {
    MoveCurrent([this](int index) { m_doc.SwapLayerWithNext(index); });
}

void LayerCommands::Down() {
    MoveCurrent([this](int index) { m_doc.SwapLayerWithPrevious(index); });
}

void LayerCommands::ConvertText() {
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !layer->textLayer)
        return;
    layer->textLayer = 0;
    m_doc.RefreshCurrentLayer();
    m_doc.SetModifiedFlag();
}

void LayerCommands::Resize() {
    CLayer *layer = m_doc.GetCurrentLayer();
    LayerPrompts *prompts = m_services.Find<LayerPrompts>();
    if (!layer || !prompts)
        return;
    const std::optional<QSize> size = prompts->AskLayerSize(QSize(layer->GridWidth(), layer->GridHeight()));
    // isEmpty is true when either side is zero or less, so 0 x 5 is dropped like a cancel.
    if (!size || size->isEmpty())
        return;
    m_doc.PushUndo();
    layer->ResizeToContent(size->width(), size->height());
    AfterChange();
}

void LayerCommands::Rotate() {
    CLayer *layer = m_doc.GetCurrentLayer();
    LayerPrompts *prompts = m_services.Find<LayerPrompts>();
    if (!layer || !prompts)
        return;
    const std::optional<LayerRotation> rotation = prompts->AskLayerRotation();
    if (!rotation)
        return;
    m_doc.PushUndo();
    // The layer counts its angles to the left: 90 to the right becomes 270, 90 to the left stays
    // 90.
    layer->Rotate(rotation->right ? 360 - rotation->angle : rotation->angle);
    AfterChange();
}

} // namespace lacewyn
