// The dialogs and system services the program gives its application commands.
#include <lacewyn/commands/application/application_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogs/about_dlg.h>
#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_dialog.h>

#include <QFileDialog>
#include <QStorageInfo>

namespace lacewyn {

AppCommandServices AppCommandServices::Program() {
    AppCommandServices services;
    services.about = [](QWidget *parent) {
        CAboutDlg dialog(parent);
        dialog.exec();
    };
    services.checkForUpdates = [] { CheckForUpdatesCommand(CUpdateChecker::Instance(), App()); };
    services.fileDialog = [](QWidget *parent, const QString &title, const QString &folder,
                             const QString &name, const QStringList &filters, bool open,
                             unsigned flags) -> std::optional<QString> {
        QFileDialog dialog(parent, title, folder);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (open && (flags & OFN_FILEMUSTEXIST))
            dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(QStringLiteral("cse"));
        if (!name.isEmpty())
            dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
    services.opticalVolumes = [] {
        QStringList roots;
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            const QByteArray type = volume.fileSystemType().toLower();
            if (volume.isReady() && (type == "iso9660" || type == "udf"))
                roots << volume.rootPath();
        }
        return roots;
    };
    return services;
}

} // namespace lacewyn
