/*
 * Asks for a picture path in a modal dialog and passes a save on to ImExp_WriteFileW.
 * WriteImageFile joins the two steps, first AskSaveImageFile and then WriteImageFileTo with the
 * confirmed path; a cancelled dialog ends it with 0 before the writer is called.
 */
#include <lacewyn/input/picture_dialogs.h>
#include <lacewyn/input/picture_files.h>

#include <string>

bool AskSaveImageFile(QString &path, QWidget *parent) {
    CMySaveFileDlg dialog(path, parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    // Assigned only after acceptance, so a cancel keeps the caller's text.
    path = dialog.GetPathName();
    return true;
}

bool AskOpenImageFile(QString &path, QWidget *parent) {
    CMyOpenFileDlg dialog(parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    path = dialog.GetPathName();
    return true;
}

int WriteImageFileTo(const CAbstractWriteWA *source, QWidget *window, const QString &path, int *resultSlot,
                     CProgress *progress, char **passThrough, int passThroughValue) {
    // Kept in a local because c_str() points into it during the call.
    const std::wstring name = path.toStdWString();
    return ImExp_WriteFileW(source, window, name.c_str(), resultSlot, progress, passThrough,
                            passThroughValue);
}

int WriteImageFile(const CAbstractWriteWA *source, QWidget *window, QString &path, int *resultSlot,
                   CProgress *progress, char **passThrough, int passThroughValue) {
    if (!AskSaveImageFile(path, window))
        return 0;
    return WriteImageFileTo(source, window, path, resultSlot, progress, passThrough, passThroughValue);
}
