#pragma once
// OpenDialogHook: imgxio's additions to a non-native open dialog. A row of two buttons, Browse
// (15006) and Info (15005), under the dialog's own controls, and the thumbnail browser following
// the dialog's folder, filter and selection. It lives as a child of the dialog and keeps the
// dialog's record in the registry while it lives.
#include "open_file_data.h"

#include <QObject>

class QFileDialog;
class QPushButton;

namespace imgxio {

class OpenDialogHook : public QObject {
    Q_OBJECT
public:
    explicit OpenDialogHook(QFileDialog &dialog);
    // Closes the browser, which saves its database, and removes the record.
    ~OpenDialogHook() override;

    // Describes the named file, or posts OK when the name box names no single file.
    void Info();
    // Opens the browser, or refreshes an open one when the folder's pictures changed.
    void Browse();

    CBrowsePalette *Browser() const { return record_.browserOpen ? record_.browser : nullptr; }

private:
    void FolderOrFilterChanged();
    void SelectionChanged();

    QFileDialog &dialog_;
    QPushButton *browseButton_;
    tagOPENFILEDATA record_;
};

} // namespace imgxio
