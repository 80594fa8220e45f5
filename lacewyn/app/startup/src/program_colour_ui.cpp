/*
 * Answers what the colour dialogs need from the program: message boxes, status text, brand
 * printing and two further dialogs. Each request is passed on to the application object, Qt or a
 * dialog function, and the only state is the print callback given at construction.
 */
#include <lacewyn/startup/program_colour_ui.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogs/floss_prop_dlg.h>
#include <lacewyn/dialogs/gadget_dlg.h>

#include <QApplication>

namespace lacewyn {

// The program's box is application-modal, so it needs no parent to stay above the dialog.
int ProgramColourUi::MessageBoxId(QWidget *, int stringId, unsigned style) {
    return App().KvMessageBoxId(stringId, style);
}

int ProgramColourUi::MessageBoxText(QWidget *, const QString &text, unsigned style) {
    return App().KvMessageBox(text, style);
}

void ProgramColourUi::Beep() {
    QApplication::beep();
}

void ProgramColourUi::SetStatusText(const QString &text) {
    App().SetStatusText(text);
}

// The document argument is ignored and only the path is passed on. Without a callback the request
// does nothing; the main shell supplies one that calls its print driver.
void ProgramColourUi::PrintBrand(CLacewyn40Doc &, const QString &brandPath) {
    if (printBrand_)
        printBrand_(brandPath);
}

// The parent moves from first to last in the call, here and in the file chooser below.
std::optional<CFlossColor> ProgramColourUi::RunFlossProperties(QWidget *parent, const CFlossColor &floss,
                                                               const FlossArray &brandFlosses) {
    return RunFlossPropDlg(floss, brandFlosses, parent);
}

std::optional<QString> ProgramColourUi::RunNamedFileChooser(QWidget *parent, int titleId,
                                                            const QString &subFolder,
                                                            const QString &extension, int mode,
                                                            const QString &currentPath) {
    // text ids: from the callers of RunNamedFileChooser (argument 2)
    return RunGadgetDlg(titleId, subFolder, extension, mode, currentPath, parent);
}

} // namespace lacewyn
