#include <lacewyn/commands/settings/settings_commands.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

void SettingsCommands::TypeOfStitch() {
    const std::optional<int> kind = m_prompts.ChooseStitchKind(m_doc.m_params.stitchKind);
    if (!kind || *kind == m_doc.m_params.stitchKind)
        return;
    m_doc.PushUndo();
    m_doc.m_params.stitchKind = *kind;
    // Written after storing, so the profile holds the kind just chosen.
    m_doc.m_params.WriteSettings();
    if (m_doc.m_pStitchImage)
        m_doc.ApplyDefaultStitchToLayer();
    if (m_doc.m_nDisplayMode != DISPLAY_PICTURE)
        m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

void SettingsCommands::SelectType() {
    const std::optional<int> kind = m_prompts.ChooseStitchKind(m_doc.m_params.drawStitch);
    if (!kind)
        return;
    SetDrawingStitch(*kind);
    if (m_showStitchKind)
        m_showStitchKind(*kind);
}

void SettingsCommands::SetDrawingStitch(int kind) {
    m_doc.m_params.drawStitch = kind;
    m_doc.m_params.WriteSettings();
    // The task bar and the stitch-type palette follow the current colour and kind.
    m_doc.Ui().UpdateCurrentColor();
}

} // namespace lacewyn
