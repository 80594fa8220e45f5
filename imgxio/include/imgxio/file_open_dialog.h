#pragma once
// CKVFileOpenDlg: imgxio's open dialog as a class, with one filter entry per reader, the Info
// and Browse buttons and the folder and format remembered in CONVERT.INI's "Settings".
#include <imgxio/export.h>

#include <QFileDialog>

class IMGXIO_API CKVFileOpenDlg : public QFileDialog {
    Q_OBJECT
public:
    // `defaultExtension` and `filter` are replaced by DoModal's own; `openFileDialog` and `flags`
    // are kept for callers written against the dialog's old form.
    CKVFileOpenDlg(int openFileDialog, const char *defaultExtension, const char *fileName,
                   unsigned long flags, const char *filter, QWidget *parent);
    ~CKVFileOpenDlg() override;

    // 1 when the user chose a file (GetPathName), 2 when cancelled, 0 after a reported failure.
    int DoModal();
    QString GetPathName() const { return pathName_; }

    // Adds an "AVI Files" entry before "All Graphic Files".
    bool m_bAviEntry = false;

private:
    QString initialName_;
    QString pathName_;
};
