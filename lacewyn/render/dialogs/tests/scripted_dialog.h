#pragma once
// Runs a dialog without showing it: its initialisation, the test's changes, then OK or Cancel.
#include <lacewyn/dialogkit/help_dialog.h>

#include <QDialog>

#include <functional>

namespace lacewyn::print::testing_support {

inline bool RunScriptedDialog(QDialog &dialog, const std::function<void(QDialog &)> &edit, bool pressOk) {
    if (auto *base = dynamic_cast<CTmHelpDlg *>(&dialog))
        base->OnInitDialog();
    if (edit)
        edit(dialog);
    if (!pressOk)
        return false;
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

} // namespace lacewyn::print::testing_support
