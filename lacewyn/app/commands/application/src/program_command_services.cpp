// The dialogs and system services the program gives its application commands.
#include <lacewyn/commands/application/application_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/brand_manager_dlg.h>
#include <lacewyn/dialogs/about_dlg.h>
#include <lacewyn/dialogs/colors_cor_dlg.h>
#include <lacewyn/dialogs/general_opt_dlg.h>
#include <lacewyn/dialogs/interface_dlg.h>
#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_dialog.h>

#include <platform/folders/removable_volumes.h>

#include <QFileDialog>
#include <QStorageInfo>

namespace lacewyn {

// The functions capture nothing, so the returned set can be copied freely and holds no window.
// Each dialog lives on the stack of its call and runs modally, so it is gone when the command
// returns.
AppCommandServices AppCommandServices::Program() {
    AppCommandServices services;
    services.about = [](QWidget *parent) {
        CAboutDlg dialog(parent);
        dialog.exec();
    };
    services.generalOptions = [](QWidget *parent, std::function<void()> updateInterface,
                                 std::function<void()> updateRulers) {
        CGeneralOptDlg dialog(parent, {std::move(updateInterface), std::move(updateRulers)});
        dialog.exec();
    };
    services.colorCorrection = [](QWidget *parent, int percent) -> std::optional<int> {
        CColorsCorDlg dialog(parent);
        // The factor is set before the dialog runs and read back after OK, so a cancelled edit
        // never reaches the caller.
        dialog.factor = percent;
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.factor;
    };
    services.brandManager = [](QWidget *parent) {
        CBrandManagerDlg dialog(parent);
        dialog.exec();
    };
    services.graphicMode = [](QWidget *parent, int mode) -> std::optional<int> {
        CGraphicMode dialog(parent);
        // A stored mode of 3, for example, enters the dialog as 1.
        dialog.mode = mode != 0 ? 1 : 0; // any skin but the first is the second's
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.mode;
    };
    services.checkForUpdates = [] { CheckForUpdatesCommand(CUpdateChecker::Instance(), App()); };
    services.fileDialog = [](QWidget *parent, const QString &title, const QString &folder,
                             const QString &name, const QStringList &filters, bool open,
                             unsigned flags) -> std::optional<QString> {
        QFileDialog dialog(parent, title, folder);
        // Qt wants this option set before other properties of the dialog, since it decides which
        // implementation receives them.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Saving keeps Qt's default file mode, which accepts a name that does not exist yet.
        if (open && (flags & OFN_FILEMUSTEXIST))
            dialog.setFileMode(QFileDialog::ExistingFile);
        // The option is the negative of the flag: with 0x1006 the overwrite bit is set, so
        // DontConfirmOverwrite is false and Qt asks before replacing a file when saving.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
        dialog.setNameFilters(filters);
        // Added when the typed name has no suffix: "rose" becomes "rose.cse", while "rose.abc"
        // stays as typed.
        dialog.setDefaultSuffix(QStringLiteral("cse"));
        if (!name.isEmpty())
            dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
    services.opticalVolumes = [] {
        QStringList roots;
        // Selection goes by file system type and not by drive, so an empty drive contributes no
        // root.
        for (const platform::VolumeFacts &volume : platform::MountedVolumes())
            if (platform::IsOpticalFileSystem(volume.fileSystem))
                roots << volume.root;
        return roots;
    };
    return services;
}

} // namespace lacewyn
