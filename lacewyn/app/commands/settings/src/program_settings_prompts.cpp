/*
 * Answers the settings prompts with modal dialogs, each built for one question and gone when the
 * method returns. The usual path is to copy the request into the dialog, run it, and copy its
 * values back only when it was accepted, so that Cancel reaches the commands as an empty answer or
 * false. The floss colours and converting dialogs are given the document itself instead, and the
 * project file comes from a callback.
 */
#include <lacewyn/commands/settings/program_settings_prompts.h>

#include <lacewyn/colourui/colors_dlg.h>
#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/colourui/symbols_dlg.h>
#include <lacewyn/dialogs/canvas_dlg.h>
#include <lacewyn/dialogs/convert_opt_dlg.h>
#include <lacewyn/dialogs/stitch_dlg.h>
#include <lacewyn/dialogs/stitch_size_dlg.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

// The colour dialogs keep their list view choice themselves, so listView passes through.

std::optional<int> ProgramSettingsPrompts::ChooseStitchKind(int kind) {
    CStitchDlg dialog(parent_);
    dialog.chosen = kind;
    // The dialog starts on the present kind, so accepting it untouched answers that same kind.
    return dialog.exec() == QDialog::Accepted ? std::optional<int>(dialog.chosen) : std::nullopt;
}

std::optional<CanvasSizeAnswer> ProgramSettingsPrompts::AskCanvasSize(const CanvasSizeRequest &request) {
    CStitchSizeDlg dialog(parent_);
    dialog.SetValues({.horz = request.width,
                      .vert = request.height,
                      .units = request.units,
                      .horzRes = request.horzRes,
                      .vertRes = request.vertRes,
                      .propWidth = request.propWidth,
                      .propHeight = request.propHeight,
                      .left = request.margins[0],
                      .top = request.margins[1],
                      .right = request.margins[2],
                      .bottom = request.margins[3],
                      .hasPicture = request.hasPicture});
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const StitchSizeValues &v = dialog.Values();
    // The margins go back in the order they came, left, top, right, bottom; the handler compares
    // the two arrays, so another order would look like a change.
    return CanvasSizeAnswer{v.horz, v.vert, {v.left, v.top, v.right, v.bottom}};
}

std::optional<CanvasRequest> ProgramSettingsPrompts::AskCanvas(const CanvasRequest &request) {
    CCanvasDlg dialog(parent_);
    dialog.SetValues({.kind = request.kind,
                      .units = request.units,
                      .horzRes = request.horzRes,
                      .vertRes = request.vertRes,
                      .color = QColor(request.color[0], request.color[1], request.color[2])});
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const CanvasValues &v = dialog.Values();
    // QColor gives each component as 0 to 255, so the casts lose nothing and an untouched colour
    // compares equal to the one requested.
    return CanvasRequest{v.kind,
                         v.units,
                         v.horzRes,
                         v.vertRes,
                         {static_cast<uint8_t>(v.color.red()), static_cast<uint8_t>(v.color.green()),
                          static_cast<uint8_t>(v.color.blue())}};
}

bool ProgramSettingsPrompts::SelectColor(CLacewyn40Doc &doc, CStitchParams &params, int &) {
    CSelColorDlg dialog(&doc, parent_);
    // The dialog edits its own copy, and the caller's params are replaced only after it is
    // accepted.
    dialog.params = params;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    params = dialog.params;
    return true;
}

bool ProgramSettingsPrompts::ChooseSymbol(const SymbolRequest &request, FlossArray &flosses) {
    CSymbolsDlg dialog(parent_);
    dialog.usedFlags = request.usedFlags;
    dialog.presentSymbol = request.presentSymbol;
    // The dialog works on the caller's array directly, even if it is then cancelled. The caller
    // must pass a copy and drop it on false, as ChangeSymbol does.
    dialog.flosses = &flosses;
    dialog.editedFloss = request.editedFloss;
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramSettingsPrompts::EditFlossColors(CLacewyn40Doc &doc, int &) {
    CColors dialog(&doc, parent_);
    return dialog.exec() == QDialog::Accepted;
}

void ProgramSettingsPrompts::ConvertingOptions(CLacewyn40Doc &doc) {
    CConvertOptDlg dialog(doc, parent_);
    // The result is not needed, because this prompt reports nothing back to its caller.
    dialog.exec();
}

QString ProgramSettingsPrompts::AskProjectFile() {
    // Calling an empty std::function would throw, so a missing prompt answers like a cancelled
    // one, and Insert Project stops at the empty path.
    return askProjectFile_ ? askProjectFile_() : QString();
}

} // namespace lacewyn
