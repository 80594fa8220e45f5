#pragma once
// The save and open dialogs for pictures, over imgxio's format lists. Both remember their folder
// in the profile section "FILES".
#include <platform/filefilter/file_filter.h>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <vector>

namespace lacewyn::input {

// The name with its last extension replaced (or added).
QString ReplaceExtension(const QString &name, const QString &extension);

} // namespace lacewyn::input

// Save dialog over imgxio's writers of 24-bit colour; the name's extension follows the type.
class CMySaveFileDlg {
public:
    explicit CMySaveFileDlg(QString fileName = {}, QWidget *parent = nullptr);
    // QDialog::Accepted when the user confirmed a name.
    int DoModal();
    QString GetPathName() const { return path_; }
    const std::vector<platform::FormatEntry> &Entries() const { return entries_; }

private:
    void OnTypeChange(const QString &filter);

    QFileDialog dialog_;
    QString fileName_;
    QString path_;
    std::vector<platform::FormatEntry> entries_;
    QStringList filters_;
};

// Open dialog over imgxio's readers, with an entry for every supported file.
class CMyOpenFileDlg {
public:
    explicit CMyOpenFileDlg(QWidget *parent = nullptr);
    int DoModal();
    QString GetPathName() const { return path_; }

private:
    QFileDialog dialog_;
    QString path_;
};
