#include <lacewyn/startup/program_document_ui.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/commands/files/project_documents.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/palettes/frame_palettes.h>

#include <QApplication>
#include <QFileDialog>

namespace lacewyn {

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

int ProgramDocumentUi::TrackContextMenu(int menuId, QPoint globalPos) {
    return ExecDocumentPopup(menuId, globalPos, &frame_.Commands());
}

bool ProgramDocumentUi::ChooseColor(uint32_t initial, uint32_t *chosen) {
    return ChooseColorWithDialog(initial, chosen, &frame_);
}

QString ProgramDocumentUi::AskSaveFileName(const QString &filter, const QString &defaultSuffix) {
    // Qt's dialog asks before overwriting and has no read-only box.
    QFileDialog dialog(&frame_, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

DocumentView *ProgramDocumentUi::FirstView() {
    return frame_.View();
}

void ProgramDocumentUi::UpdateAllViews() {
    if (CLacewyn40View *view = frame_.View())
        view->OnUpdate();
    frame_.DocumentChanged();
}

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

void ProgramDocumentUi::RefreshLayersPalette() {
    if (palettes_)
        palettes_->Palettes().RefreshLayers();
}

void ProgramDocumentUi::UpdatePalettes() {
    if (!palettes_)
        return;
    PaletteSet &set = palettes_->Palettes();
    set.RefreshColors();
    set.RefreshLayers();
    set.UpdateNavigatorFromView();
}

void ProgramDocumentUi::ShowMarkedPalettes() {
    if (!startDialogRunning_ || !startDialogRunning_())
        doc_.RestorePaletteWindows();
}

void ProgramDocumentUi::HidePalettes() {
    if (!palettes_)
        return;
    for (Palette palette :
         {Palette::Colors, Palette::StitchTypes, Palette::Tools, Palette::Layers, Palette::Navigator})
        palettes_->Palettes().Destroy(palette);
}

void ProgramDocumentUi::HideRulers() {
    frame_.ShowRulers(false);
}

} // namespace lacewyn
