/*
 * Answers the print driver's requests with real windows: modal dialogs over the main window, the
 * shared printer, a preview window and picture file output. Jobs and previews use the same shared
 * printer, so settings made in one carry over to the other. InstallPrintCommands ties it together
 * by giving a site to a new command set and registering that set's rows.
 */
#include "program_print_site.h"

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/print/print_command_set.h>
#include <lacewyn/document/doc/dib_import.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>
#include <lacewyn/render/print/print_job.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace lacewyn {

bool NeedsPrintDialog(const QPrinter &printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

ProgramPrintSite::ProgramPrintSite(CLacewyn40View *view, ViewFrame &frame, QWidget &window)
    : view_(view), frame_(frame), window_(window) {}

void ProgramPrintSite::UpdateRulers() {
    if (view_)
        view_->UpdateRulers();
}

void ProgramPrintSite::EnableBars(bool enable) {
    frame_.EnableBars(enable);
}

void ProgramPrintSite::ActivateView() {
    if (view_)
        view_->setFocus();
}

bool ProgramPrintSite::RunDialog(QDialog &dialog) {
    return dialog.exec() == QDialog::Accepted;
}

void ProgramPrintSite::ShowPopup(QMenu &menu) {
    // The chosen action's trigger runs its command.
    menu.exec(QCursor::pos());
}

bool ProgramPrintSite::WriteImageFile(const QImage &image) {
    const WAPtr picture = CreateWAFromGlobalDib(PackedDibFromImage(image), 1);
    if (!picture)
        return false;
    CWriteFileWA source(picture.get());
    QString path;
    // The leading :: reaches the global function; without it the name would find this member.
    return ::WriteImageFile(&source, &window_, path, nullptr, nullptr, nullptr, 0) != 0;
}

QPrinter *ProgramPrintSite::JobPrinter() {
    QPrinter &printer = print::SharedPrinter();
    if (!NeedsPrintDialog(printer))
        return &printer;
    // The dialog edits the shared printer itself, so the pointer returned on accept carries the
    // user's choices.
    QPrintDialog dialog(&printer, &window_);
    return dialog.exec() == QDialog::Accepted ? &printer : nullptr;
}

QAction *PreviewPrintAction(QPrintPreviewDialog &preview) {
    // Looked up in Qt's own translation context, so the text matches the button in a translated
    // program too.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == print)
            return action;
    return nullptr;
}

bool ProgramPrintSite::RunPreview(const std::function<void(QPrinter &)> &paint) {
    QPrintPreviewDialog preview(&print::SharedPrinter(), &window_);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter *printer) { paint(*printer); });
    // The window's print button ends the preview, and the print command then prints the job,
    // asking which pages as it always does, instead of the window printing every page itself.
    bool printAsked = false;
    if (QAction *print = PreviewPrintAction(preview)) {
        // Must come before the connect below: it drops every connection from this signal to the
        // preview, and the new one also has the preview as its receiver.
        QObject::disconnect(print, &QAction::triggered, &preview, nullptr);
        QObject::connect(print, &QAction::triggered, &preview, [&] {
            printAsked = true;
            preview.accept();
        });
    }
    preview.exec();
    return printAsked;
}

PrintCommandSet &InstallPrintCommands(CommandTable &table, CLacewyn40Doc &doc, CLacewyn40View *view,
                                      ViewFrame &frame, QWidget &window) {
    // The window owns the set as its QObject parent; the caller gets a reference and must not
    // delete it.
    auto *set = new PrintCommandSet(doc, std::make_unique<ProgramPrintSite>(view, frame, window), &window);
    set->Register(table);
    return *set;
}

} // namespace lacewyn
