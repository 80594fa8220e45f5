/*
 * Turns the chart selection into a blob and sends it to the clipboard, a new layer or a library
 * file, and brings pieces back from the clipboard or the library. Run finds an id among the rows
 * of Registrations and calls its handler; the handlers share one document and exchange pieces as
 * blobs. A piece to be inserted is read completely before the document is touched, so a read that
 * throws leaves the chart as it was. Library paths come from two dialog services looked up at run
 * time; without them the library commands return at once.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_commands.h>

#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/commands/clipboard/piece_library.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/clipboard/piece_store.h>
#include <lacewyn/commands/clipboard/selection_blob.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/thumbnails/preview_bitmaps.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/render/tools/edit_tool.h>
#include <lacewyn/render/tools/tool_view.h>

#include <platform/atomicfile/file_ops.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lacewyn {

using namespace clipboard_commands;

ClipboardCommands::ClipboardCommands(CLacewyn40Doc &doc, ChartTools &tools,
                                     DocumentCommands &documentCommands, const ServiceRegistry &services)
    : m_doc(doc), m_tools(tools), m_documentCommands(documentCommands), m_services(services),
      m_fileOps(&platform::FileOps::System()) {}

// The rows capture this, so a table that holds them must not outlive the object. The gates keep
// following the registry: a dialog service provided after registration still enables its commands.
std::vector<CommandRegistration> ClipboardCommands::Registrations() {
    const CommandRow::Gate chooser = m_services.GateFor<PieceChooserService>();
    const CommandRow::Gate saveName = m_services.GateFor<PieceSaveNameService>();
    return {
        {kCopy, {.run = [this](int) { Copy(); }}},
        {kCut, {.run = [this](int) { Cut(); }}},
        {kPaste, {.run = [this](int) { Paste(); }}},
        {kLayerViaCopy, {.run = [this](int) { LayerViaCopy(); }}},
        {kLayerViaCut, {.run = [this](int) { LayerViaCut(); }}},
        {kSelectionByBlackwork, {.run = [this](int) { SelectionByBlackwork(); }, .service = chooser}},
        {kMotifBrush, {.run = [this](int) { MotifBrush(); }, .service = chooser}},
        {kSaveAsBlackwork,
         {.run = [this](int) { SaveSelectionAs(PieceLibrary::Blackwork); }, .service = saveName}},
        {kSaveAsMotif, {.run = [this](int) { SaveSelectionAs(PieceLibrary::Motif); }, .service = saveName}},
    };
}

// Handlers report trouble by throwing; the failure report passed here turns that into a message,
// and the command still counts as run.
bool ClipboardCommands::Run(int id) {
    return RunRegistered(Registrations(), id, DocumentFailureReport(m_doc));
}

// Picture editing is excluded because its selection is measured in picture pixels, which cannot
// address chart cells.
bool ClipboardCommands::HasChartSelection() const {
    return m_doc.m_selection && m_doc.m_pStitchImage && !m_doc.m_bPictureEditing;
}

bool ClipboardCommands::Copy() {
    if (!m_doc.m_selection)
        return false;
    // A selection wholly outside the chart gives an empty blob. Returning false then keeps the old
    // clipboard content and stops Cut from clearing.
    const QByteArray blob = WriteSelectionBlob(m_doc);
    if (blob.isEmpty())
        return false;
    // The clipboard takes ownership of the mime data, hence the release.
    QGuiApplication::clipboard()->setMimeData(SelectionMimeData(blob).release());
    return true;
}

void ClipboardCommands::Cut() {
    // Without a selection "Clear Selection" asks for one; the selection is cleared only once its
    // piece is safely on the clipboard.
    if (m_doc.m_selection && !Copy())
        return;
    m_documentCommands.ClearSelection();
}

void ClipboardCommands::Paste() {
    const std::optional<QByteArray> blob = ClipboardBlob();
    if (!blob)
        return;
    // Another program may have put anything there: the piece is read whole before the document
    // changes, and the insertion pushes the only snapshot.
    const std::unique_ptr<CLacewyn40Doc> piece = ReadSelectionBlob(*blob, QStringLiteral("Clipboard"));
    // With a selection the piece is laid over it, otherwise it is centred on the chart.
    m_doc.InsertProject(*piece, m_doc.m_selection != nullptr);
    m_doc.UpdateAllViews();
}

void ClipboardCommands::LayerViaCopy() {
    LayerViaSelection(false);
}

void ClipboardCommands::LayerViaCut() {
    LayerViaSelection(true);
}

void ClipboardCommands::LayerViaSelection(bool cut) {
    if (!HasChartSelection())
        return;
    // The piece is read back before any cell is cleared, so nothing is cleared for a piece that
    // cannot become a layer.
    const std::unique_ptr<CLacewyn40Doc> piece =
        ReadSelectionBlob(WriteSelectionBlob(m_doc), QStringLiteral("Selection"));
    // The blob was written before this, since clearing removes the cells it is made from. Clearing
    // and inserting push a snapshot each, so a cut takes two undo steps and a copy one.
    if (cut)
        m_documentCommands.ClearSelection(); // sets the chart-edited flag itself
    if (m_doc.InsertProject(*piece, 1) && !cut)
        m_doc.m_bChartEdited = 1;
    m_doc.UpdateAllViews();
}

void ClipboardCommands::SaveSelectionAs(PieceLibrary library) {
    PieceSaveNameService *dialog = m_services.Find<PieceSaveNameService>();
    // Checked before the dialog opens, so the user is not asked for a name when there is nothing
    // to save.
    if (!dialog || !HasChartSelection())
        return;
    const QString root = PieceLibraryWriteRoot(library);
    if (root.isEmpty())
        throw PieceStoreError("There is no folder to store the piece in.");
    const std::optional<QString> path = dialog->AskPath(
        library, root, library == PieceLibrary::Blackwork ? IDS_SAVE_BLACKWORK : IDS_SAVE_MOTIF,
        m_dialogParent);
    if (!path)
        return;
    // The dialog's answer may climb out of the root through "../", so it is tested before any
    // folder is created.
    if (!IsInsidePieceLibrary(library, *path))
        throw PieceStoreError(path->toStdString() + ": pieces are stored in the library folder only");
    // An empty blob is dropped, so it cannot replace a stored piece with an empty file.
    const QByteArray blob = WriteSelectionBlob(m_doc);
    if (!blob.isEmpty())
        StorePiece(blob, *path, *m_fileOps);
}

// Needs no existing selection, as the chosen piece makes one; a cancelled dialog or an empty path
// leaves things alone.
void ClipboardCommands::SelectionByBlackwork() {
    PieceChooserService *chooser = m_services.Find<PieceChooserService>();
    if (!chooser || m_doc.m_bPictureEditing)
        return;
    const std::optional<ChosenPiece> chosen =
        chooser->Choose(PieceLibrary::Blackwork, PieceLibraryReadRoots(PieceLibrary::Blackwork),
                        IDS_SELECT_BLACKWORK, m_dialogParent);
    if (chosen && !chosen->path.isEmpty())
        m_tools.FillSelectionWithProject(chosen->path, chosen->colourMode);
}

// Tries a preview at the size the motif takes in the view and discards the bitmap; null means it
// cannot be drawn. The motif must have a stitch image, which MotifBrush tests first. Without a
// view there is no size to try, so the motif passes.
bool ClipboardCommands::CanDrawMotif(const CLacewyn40Doc &motif) const {
    if (!m_view)
        return true;
    const QSize size =
        m_view->CellsToClient(QRect(0, 0, motif.m_pStitchImage->GetW(), motif.m_pStitchImage->GetH())).size();
    RECT box{0, 0, size.width(), size.height()};
    return CreateChartPreviewBitmap(motif, box) != nullptr;
}

void ClipboardCommands::ShowMotifCursor() {
    const CLayer *layer = m_doc.GetCurrentLayer();
    const int cursor = layer && layer->textLayer ? kTextLayerCursor : kMotifStampCursor;
    if (!m_view)
        return;
    m_view->SetToolCursor(cursor);
    // The view follows the motif by its mouse tracking; nothing grabs the pointer.
    m_view->CaptureMouse();
}

void ClipboardCommands::MotifBrush() {
    PieceChooserService *chooser = m_services.Find<PieceChooserService>();
    if (!chooser)
        return;
    const std::optional<ChosenPiece> chosen = chooser->Choose(
        PieceLibrary::Motif, PieceLibraryReadRoots(PieceLibrary::Motif), IDS_SELECT_MOTIF, m_dialogParent);
    if (!chosen || chosen->path.isEmpty() || !m_doc.GetCurrentLayer())
        return;
    // The motif is read and drawn before the tool changes: a piece that fails either leaves the
    // tool, its path and its size as they were.
    const std::unique_ptr<CLacewyn40Doc> motif = LoadDetachedProjectFile(chosen->path);
    if (!motif->m_pStitchImage || !CanDrawMotif(*motif))
        throw ProjectReadError(chosen->path, "the motif holds no chart that can be drawn");
    // When the tool refuses the motif, the selection shape and the cursor stay as they are.
    if (!m_tools.ChooseMotif(chosen->path, chosen->colourMode))
        return;
    if (m_resetSelectShape)
        m_resetSelectShape();
    ShowMotifCursor();
}

} // namespace lacewyn
