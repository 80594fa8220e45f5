/*
 * Answers message boxes without showing them, choosing the refusing or cancelling button where the
 * box has one.
 */
#include <lacewyn/document/doc/document_ui.h>

#include <lacewyn/appcontext.h>

namespace lacewyn {

int QuietAnswer(unsigned style) {
    // The low four bits name the button set, so icon flags do not matter: MB_YESNO |
    // MB_ICONQUESTION still gives IDNO.
    switch (style & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int DocumentUi::ShowTextDialog(TextDialogRequest &) {
    return IDCANCEL;
}

int QuietDocumentUi::MessageBoxId(int, unsigned style) {
    return QuietAnswer(style);
}

int QuietDocumentUi::StandardMessageBoxId(int, unsigned style) {
    return QuietAnswer(style);
}

int QuietDocumentUi::MessageBoxText(const QString &, unsigned style) {
    return QuietAnswer(style);
}

QuietDocumentUi &QuietDocumentUi::Instance() {
    // Created at the first call and shared by later callers.
    static QuietDocumentUi ui;
    return ui;
}

} // namespace lacewyn
