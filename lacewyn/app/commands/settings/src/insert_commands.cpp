/*
 * Brings outside material into the chart: a picture over the selection, a whole project, or a
 * stored piece laid round the chart as a border. Each handler first asks for its file and loads
 * it, so that a cancelled prompt or a failed load leaves the document as it was. A picture is
 * written into the base layer, while a border becomes a layer of its own; after either, the stitch
 * image is rebuilt from the changed layers before the views are refreshed.
 */
#include <lacewyn/commands/settings/settings_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/clipboard/piece_library.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/settings/insert_picture.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/selection_mask.h>

namespace lacewyn {

using namespace settings_commands;

namespace {

// Asks the reader for an RGB picture; InsertPictureIntoBaseLayer writes nothing for a picture of
// another type.
constexpr int kWantRgb = 16;

// The pattern must name only flosses it holds before anything of this document changes.
bool CheckInsertable(CLacewyn40Doc &doc, const CLacewyn40Doc &pattern) {
    if (pattern.UsesOnlyItsFlosses())
        return true;
    doc.Ui().MessageBoxText(
        QStringLiteral("The pattern names a floss it does not hold and cannot be inserted."),
        MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

void SettingsCommands::InsertPicture() {
    m_keepInsertProportions = CtrlHeld();
    if (!m_doc.m_selection) {
        m_doc.Ui().MessageBoxId(IDS_SELECT_REGION_FIRST, MB_OK);
        return;
    }
    PictureFileService *files = m_services.Find<PictureFileService>();
    if (!files)
        return;
    const QString folder =
        App().Settings().GetProfileString(QStringLiteral("MAIN"), QStringLiteral("SAVEFOLDER"));
    const QString path = files->AskOpenPicture(m_owner, folder, PictureOpenFilter(*files));
    if (path.isEmpty())
        return;
    const WAPtr picture = files->ReadPicture(m_owner, path, kWantRgb);
    if (!picture)
        return;
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    // Ctrl counts if it was down when the command began or is down now that the file has been
    // read, so it may be pressed during the dialogs.
    m_keepInsertProportions = m_keepInsertProportions || CtrlHeld();
    // The mask is made for the chart's size. When it is not valid no cell is written, yet the
    // rebuild and the updates below still run.
    const SelectionMask mask(m_doc.m_selection, m_doc.ChartRect().size());
    if (mask.IsValid())
        InsertPictureIntoBaseLayer(m_doc, *picture, mask.Selection(), m_keepInsertProportions);
    m_doc.RebuildStitchImage();
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

void SettingsCommands::InsertProject() {
    const QString path = m_prompts.AskProjectFile();
    if (path.isEmpty())
        return;
    // A file that is no project throws here, before the document changes.
    const std::unique_ptr<CLacewyn40Doc> project = LoadDetachedProjectFile(path);
    m_doc.InsertProject(*project, 0);
    m_doc.UpdateAllViews();
}

void SettingsCommands::AddBorder() {
    PieceChooserService *chooser = m_services.Find<PieceChooserService>();
    // The stitch image is needed because its width and height give the rectangle the border runs
    // round.
    if (!chooser || !m_doc.m_pStitchImage)
        return;
    const std::optional<ChosenPiece> choice = chooser->Choose(
        PieceLibrary::Motif, PieceLibraryReadRoots(PieceLibrary::Motif), IDS_SELECT_BORDER, m_owner);
    if (!choice || choice->path.isEmpty())
        return;
    // Loaded before the snapshot, so a bad file leaves the history as it was.
    const std::unique_ptr<CLacewyn40Doc> pattern = LoadDetachedProjectFile(choice->path);
    // Both planes are dereferenced below, so a pattern lacking either is dropped here, before the
    // snapshot.
    if (!pattern->m_pStitchImage || !pattern->m_pSecondPlane || !CheckInsertable(m_doc, *pattern))
        return;
    m_doc.PushUndo();
    // Must come before AddBorder, which reads the same planes and back stitches and has to find
    // them in this document's flosses.
    m_doc.RemapColors(*pattern->m_pStitchImage, *pattern->m_pSecondPlane, pattern->m_backStitches,
                      pattern->m_frenchKnots, pattern->m_params.flosses);
    auto layer = std::make_unique<CLayer>();
    const QRect chart(0, 0, m_doc.m_pStitchImage->GetW(), m_doc.m_pStitchImage->GetH());
    layer->AddBorder(
        PatternParts{pattern->m_pStitchImage.get(), pattern->m_pSecondPlane.get(), &pattern->m_backStitches},
        chart, 1, choice->colourMode, m_doc.m_params.currentFloss, m_doc.m_params.FlossCount());
    layer->SetFlossArray(&m_doc.m_params.flosses);
    layer->UpdateThumbnail(m_doc.m_params);
    // Added at the end, so the base layer stays m_layers.front(), where Insert Picture looks for
    // it.
    m_doc.m_layers.push_back(std::move(layer));
    m_doc.RebuildStitchImage();
    m_doc.UpdatePalettes();
    m_doc.UpdateAllViews();
}

} // namespace lacewyn
