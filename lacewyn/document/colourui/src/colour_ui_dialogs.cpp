/*
 * Runs each colour dialog modally and hands its outcome back as a plain value, so callers need not
 * know the dialog classes. Inputs are copied or pointed into the dialog before exec, and results
 * are read only after it was accepted; a cancelled dialog gives nullopt, or false for the symbols.
 */
#include <lacewyn/colourui/colour_ui_dialogs.h>

#include <lacewyn/colourui/brand_manager_dlg.h>
#include <lacewyn/colourui/custom_thread_dlg.h>
#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/colourui/symbols_dlg.h>

#include <QColorDialog>

namespace lacewyn {

std::optional<CFlossColor> ColourUiDialogs::RunCustomThread(QWidget *parent, CLacewyn40Doc *doc,
                                                            const FlossArray &existing) {
    CCustomThreadDlg dialog(doc, &existing, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.resultFloss;
}

std::optional<CFlossColor> ColourUiDialogs::RunSelectBrandColor(QWidget *parent, CLacewyn40Doc *doc,
                                                                const CStitchParams *params) {
    CSelColorDlg dialog(doc, parent);
    if (params != nullptr)
        dialog.params = *params;
    // Set after the parameters are copied in, so the assignment of params cannot come between this
    // choice and exec.
    dialog.brandOnly = true;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.resultFloss;
}

std::optional<QColor> ColourUiDialogs::RunColorDialog(QWidget *parent, const QColor &initial) {
    // Qt reports a cancelled colour dialog as an invalid colour, which becomes nullopt here.
    const QColor colour = QColorDialog::getColor(initial, parent);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<QString> ColourUiDialogs::RunBrandName(QWidget *parent, const QString &name) {
    CBrandName dialog(parent);
    dialog.name = name;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.name;
}

bool ColourUiDialogs::RunSymbols(QWidget *parent, FlossArray &flosses, int edited) {
    // The index is checked first because the floss at this position is read below to fill
    // presentSymbol.
    if (edited < 0 || edited >= static_cast<int>(flosses.size()))
        return false;
    CSymbolsDlg dialog(parent);
    // The dialog works on the caller's array through this pointer, so the array must outlive exec.
    // The fields are filled in before MarkUsedSymbols is called.
    dialog.flosses = &flosses;
    dialog.editedFloss = edited;
    dialog.presentSymbol = flosses[static_cast<size_t>(edited)].symbol;
    dialog.MarkUsedSymbols();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lacewyn
