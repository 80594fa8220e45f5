/*
 * Lets the user pick a stored piece or a path to save one under, each through a modal dialog. Each
 * call builds a small helper, lends it to the dialog, and turns the outcome into an optional that
 * is empty unless the dialog was accepted with a path. Nothing is kept between calls.
 */
#include <lacewyn/startup/program_piece_dialogs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/input/library/library_dialogs.h>
#include <lacewyn/palettes/layers_palette.h>

#include <platform/waitcursor/wait_cursor.h>

#include <QApplication>

#include <memory>
#include <optional>

namespace lacewyn {

namespace {

// The loading box is painted once when made; the thumbnails are then made with no event loop.
class ProgramLoadingIndicator : public LoadingIndicator {
public:
    void ShowLoadingBox() override { box_ = std::make_unique<CLoadingDlg>(); }
    void CloseLoadingBox() override { box_.reset(); }
    void BeginWaitCursor() override { cursor_.emplace(); }
    void EndWaitCursor() override { cursor_.reset(); }

private:
    // Box and cursor exist only between their begin and end calls; whichever is still open goes
    // when the indicator is destroyed.
    std::unique_ptr<CLoadingDlg> box_;
    std::optional<platform::WaitCursor> cursor_;
};

// The save dialog's beep and question, without a document: the program's own box.
class PieceDialogUi : public QuietDocumentUi {
public:
    void Beep() override { QApplication::beep(); }
    int MessageBoxText(const QString &text, unsigned style) override {
        return App().KvMessageBox(text, style);
    }
};

} // namespace

std::optional<ChosenPiece> ProgramPieceChooser::Choose(PieceLibrary, const QStringList &roots, int titleId,
                                                       QWidget *parent) {
    // Declared before the dialog so that it is destroyed after it, since the dialog is given a
    // reference to it.
    ProgramLoadingIndicator loading;
    CSelectProjectDlg dialog(roots, titleId, parent, loading);
    // An accepted dialog with an empty path counts as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.ResultPath().isEmpty())
        return std::nullopt;
    return ChosenPiece{dialog.ResultPath(), dialog.ColourMode()};
}

std::optional<QString> ProgramPieceSaveName::AskPath(PieceLibrary, const QString &root, int titleId,
                                                     QWidget *parent) {
    // Must outlive the dialog, which receives its address.
    PieceDialogUi ui;
    CSaveBWDlg dialog(root, titleId, parent, &ui);
    if (dialog.exec() != QDialog::Accepted || dialog.ResultPath().isEmpty())
        return std::nullopt;
    return dialog.ResultPath();
}

} // namespace lacewyn
