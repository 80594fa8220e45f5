#include <lacewyn/startup/program_document_ui.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/startup/save_question.h>

#include <QApplication>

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

DocumentView *ProgramDocumentUi::FirstView() {
    return frame_.View();
}

void ProgramDocumentUi::UpdateAllViews() {
    if (CLacewyn40View *view = frame_.View())
        view->viewport()->update();
    frame_.DocumentChanged();
}

void ProgramDocumentUi::SendCommand(int commandId) {
    frame_.Commands().Run(commandId);
}

bool ProgramDocumentUi::SaveDocument(const QString &path) {
    return SaveDocumentTo(doc_, path);
}

void ProgramDocumentUi::UpdateCurrentColor() {
    frame_.UpdateCurrentColor();
}

void ProgramDocumentUi::RefreshColors() {
    frame_.UpdateColorsAndCurrent();
}

void ProgramDocumentUi::HideRulers() {
    frame_.ShowRulers(false);
}

} // namespace lacewyn
