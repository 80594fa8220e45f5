#include <lacewyn/startup/program_acquisition.h>

#include <lacewyn/dialogs/twain_opt_dlg.h>

namespace lacewyn {

bool ProgramTwainSettings::Run(QWidget *parent, int mode) {
    CTwainOptDlg dialog(parent, mode);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lacewyn
