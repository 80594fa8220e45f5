/*
 * Adds a Browse and an Info button to Qt's own file dialog and ties a thumbnail browser to it. The
 * constructor builds the row, connects the dialog's signals and registers the record; Browse then
 * creates the browser on first use and refreshes it later. Folder, filter and selection changes
 * reach the browser through the record, and do nothing while none is open. The destructor deletes
 * the browser before it removes the record.
 */
#include "open_dialog_hook.h"

#include "browse_dialog_view.h"
#include "browse_palette.h"

#include <imgxio/imgxio.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace imgxio {

OpenDialogHook::OpenDialogHook(QFileDialog &dialog) : QObject(&dialog), dialog_(dialog) {
    auto *row = new QWidget(&dialog);
    row->setObjectName(QStringLiteral("template1536"));
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    browseButton_ = new QPushButton(QStringLiteral("&Browse..."), row);
    browseButton_->setObjectName(QStringLiteral("15006"));
    // Without this, Enter in the name box could press this button instead of opening the file.
    browseButton_->setAutoDefault(false);
    auto *info = new QPushButton(QStringLiteral("&Info..."), row);
    info->setObjectName(QStringLiteral("15005"));
    info->setAutoDefault(false);
    buttons->addWidget(browseButton_);
    buttons->addWidget(info);
    buttons->addStretch();
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
    connect(browseButton_, &QPushButton::clicked, this, &OpenDialogHook::Browse);
    connect(info, &QPushButton::clicked, this, &OpenDialogHook::Info);
    connect(&dialog, &QFileDialog::directoryEntered, this, &OpenDialogHook::FolderOrFilterChanged);
    connect(&dialog, &QFileDialog::filterSelected, this, &OpenDialogHook::FolderOrFilterChanged);
    connect(&dialog, &QFileDialog::currentChanged, this, &OpenDialogHook::SelectionChanged);
    // currentChanged reports only moves in the file list, so typed names are followed through the
    // name box itself.
    if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &OpenDialogHook::SelectionChanged);
    RegisterOpenDialog(&dialog_, &record_);
}

// As a child, the hook is deleted while the dialog is being destroyed, so the dialog's address
// serves here only as the registry key.
OpenDialogHook::~OpenDialogHook() {
    if (tagOPENFILEDATA *record = FindOpenDialog(&dialog_)) {
        if (record->browserOpen && record->browser)
            delete record->browser;
        record->browser = nullptr;
    }
    UnregisterOpenDialog(&dialog_);
}

void OpenDialogHook::FolderOrFilterChanged() {
    if (CBrowsePalette *browser = Browser())
        browser->Rebuild();
}

void OpenDialogHook::SelectionChanged() {
    if (CBrowsePalette *browser = Browser())
        browser->SyncSelection();
}

void OpenDialogHook::Info() {
    const auto *name = dialog_.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString text = name ? name->text().trimmed() : QString();
    const QString path = text.isEmpty() ? QString() : dialog_.directory().absoluteFilePath(text);
    // A trailing slash or an existing folder means a place to enter, wildcards mean a filter, and
    // quotes are how the dialog lists several names.
    const bool oneFile = !text.isEmpty() && !text.endsWith(u'/') && !text.contains(u'*') &&
                         !text.contains(u'?') && !text.contains(u'"') && !QFileInfo(path).isDir();
    // The call is queued so that it runs after this click handler has returned. QDialog::accept is
    // virtual, so the file dialog's own override handles it.
    if (!oneFile) {
        // What the dialog makes of it (a folder to enter, a filter to apply) is its own business.
        QMetaObject::invokeMethod(&dialog_, &QDialog::accept, Qt::QueuedConnection);
        return;
    }
    // The call takes a writable char pointer, so the path needs a buffer that lives until it
    // returns.
    QByteArray bytes = path.toUtf8();
    ImExp_ShowFileInfo(&dialog_, bytes.data(), -1);
}

void OpenDialogHook::Browse() {
    tagOPENFILEDATA *record = FindOpenDialog(&dialog_);
    if (!record)
        return;
    if (record->browserOpen && record->browser) {
        record->browser->RefreshIfChanged();
        return;
    }
    // From now on the same button takes the refresh branch above, so its caption changes with it.
    browseButton_->setText(QStringLiteral("&Refresh"));
    auto *browser =
        new CBrowsePalette(std::make_unique<FileDialogView>(dialog_), browseButton_, record, &dialog_);
    browser->PlaceWindow(QRect(0, 0, 200, 200));
    browser->show();
    record->browser = browser;
    // Browser() answers null until this is set, so the pointer is stored first.
    record->browserOpen = 1;
    browser->Rebuild();
    browser->SyncSelection();
}

} // namespace imgxio
