/*
 * Carries out what the document asks of the user interface: message boxes, menus, dialogs,
 * commands and repainting. Most requests go to the main frame or the application object. The
 * palettes are attached later through SetPalettes and may be detached again, so methods that use
 * them check the pointer first. The text font is kept here from one text dialog to the next.
 */
#include <lacewyn/startup/program_document_ui.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/commands/files/project_documents.h>
#include <lacewyn/dialogs/add_text_dlg.h>
#include <lacewyn/dialogs/stitch_info_dlg.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <platform/gdi/gdi.h>

#include <QApplication>
#include <QFileDialog>

namespace lacewyn {

namespace {

// In tenths of a point, so 120 gives a 12 point font.
constexpr int kTextFontTenths = 120;

} // namespace

ProgramDocumentUi::ProgramDocumentUi(CMainFrame &frame, CLacewyn40Doc &doc)
    : frame_(frame), doc_(doc),
      textFont_(platform::pointFont(QStringLiteral("Arial"), kTextFontTenths, frame)) {}

int ProgramDocumentUi::MessageBoxId(int textId, unsigned style) {
    return App().KvMessageBoxId(textId, style);
}

int ProgramDocumentUi::StandardMessageBoxId(int textId, unsigned style) {
    return App().StandardMessageBoxId(textId, style);
}

int ProgramDocumentUi::MessageBoxText(const QString &text, unsigned style) {
    return App().KvMessageBox(text, style);
}

void ProgramDocumentUi::Beep() {
    QApplication::beep();
}

Qt::KeyboardModifiers ProgramDocumentUi::KeyboardModifiers() const {
    // The modifiers of the input event being handled, as Qt last delivered them.
    return QGuiApplication::keyboardModifiers();
}

// The popup gets the frame's command table, so its entries work on the same registrations as the
// frame's own commands.
int ProgramDocumentUi::TrackContextMenu(int menuId, QPoint globalPos) {
    return ExecDocumentPopup(menuId, globalPos, &frame_.Commands());
}

void ProgramDocumentUi::ShowStitchInfo(const StitchInfo &info, const CStitchParams &params) {
    CStitchInfoDlg dialog(&frame_);
    dialog.SetCell(info, params);
    dialog.exec();
}

// Copies the request into the dialog, runs it, and writes the three stitch choices back only when
// it was accepted. After a cancel the request is unchanged, though the remembered font may not be.
int ProgramDocumentUi::ShowTextDialog(TextDialogRequest &request) {
    CAddTextDlg dialog(request.withParent ? &frame_ : nullptr);
    dialog.font = textFont_;
    dialog.useThreeQuarter = request.smooth;
    dialog.useStitch = request.filled;
    dialog.useBackStitch = request.backstitch;
    dialog.doc = request.doc;
    dialog.startCell = request.cell;
    dialog.layer = request.layer;
    dialog.text = request.text;
    // A request without a layer means new text, giving 1; a request that names an existing layer
    // gives 0.
    dialog.newText = request.layer ? 0 : 1;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The font chosen in the dialog stays the document's, whichever way it closed.
    textFont_ = dialog.font;
    if (!accepted)
        return IDCANCEL;
    request.smooth = dialog.useThreeQuarter;
    request.filled = dialog.useStitch;
    request.backstitch = dialog.useBackStitch;
    return IDOK;
}

bool ProgramDocumentUi::TextDialogOpen() const {
    return CAddTextDlg::IsOpen();
}

bool ProgramDocumentUi::ChooseColor(uint32_t initial, uint32_t *chosen) {
    return ChooseColorWithDialog(initial, chosen, &frame_);
}

// Returns an empty string when the user cancels or nothing is selected, so callers must test for
// that before saving.
QString ProgramDocumentUi::AskSaveFileName(const QString &filter, const QString &defaultSuffix) {
    // Qt's dialog asks before overwriting and has no read-only box.
    QFileDialog dialog(&frame_, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds this suffix when the typed name has none: with the suffix abc, the name rose becomes
    // rose.abc.
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

DocumentView *ProgramDocumentUi::FirstView() {
    return frame_.View();
}

// The frame is told about the change even when it has no view, so its other parts still update.
void ProgramDocumentUi::UpdateAllViews() {
    if (CLacewyn40View *view = frame_.View())
        view->OnUpdate();
    frame_.DocumentChanged();
}

// Runs the command before returning, so its effects are in place when the caller goes on.
void ProgramDocumentUi::SendCommand(int commandId) {
    frame_.Commands().Run(commandId);
}

bool ProgramDocumentUi::SaveDocument(const QString &path) {
    return SaveDocumentUnder(doc_, path);
}

void ProgramDocumentUi::UpdateCurrentColor() {
    frame_.UpdateCurrentColor();
}

void ProgramDocumentUi::RefreshColors() {
    frame_.UpdateColorsAndCurrent();
}

// Does nothing while no palettes are attached, which is the case before the shell sets them and
// after its destructor clears them.
void ProgramDocumentUi::RefreshLayersPalette() {
    if (palettes_)
        palettes_->Palettes().RefreshLayers();
}

// The colours palette is left alone: refreshing it would make floss 0 current after every edit.
void ProgramDocumentUi::UpdatePalettes() {
    // The current layer is refreshed only outside picture editing; the navigator is refreshed in
    // both modes.
    if (!doc_.m_bPictureEditing)
        doc_.RefreshCurrentLayer();
    if (palettes_)
        palettes_->Palettes().RefreshNavigator(doc_);
}

// Palettes are held back while the start dialog runs. If no query was set, the dialog counts as
// not running and they are restored.
void ProgramDocumentUi::ShowMarkedPalettes() {
    if (!startDialogRunning_ || !startDialogRunning_())
        doc_.RestorePaletteWindows();
}

void ProgramDocumentUi::HidePalettes() {
    if (!palettes_)
        return;
    // Destroys the palettes named in this list rather than hiding them, so a new palette has to be
    // added here to be closed along with them.
    for (Palette palette :
         {Palette::Colors, Palette::StitchTypes, Palette::Tools, Palette::Layers, Palette::Navigator})
        palettes_->Palettes().Destroy(palette);
}

void ProgramDocumentUi::HideRulers() {
    frame_.ShowRulers(false);
}

} // namespace lacewyn
