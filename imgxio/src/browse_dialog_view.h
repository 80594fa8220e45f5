#pragma once
// What the thumbnail browser needs of its open dialog: the folder, the files it lists, its
// selection, its name box and OK. The file dialog gives them; tests give a fake.
#include <QString>
#include <QStringList>

class QFileDialog;

namespace imgxio {

class BrowseDialogView {
public:
    virtual ~BrowseDialogView() = default;
    virtual QString Folder() const = 0;
    // Full paths of the folder's files under the selected filter, in the dialog's order.
    virtual QStringList Files() const = 0;
    virtual QStringList SelectedFiles() const = 0;
    virtual void SetFileNameText(const QString &text) = 0;
    // OK, once the browser's own event has returned.
    virtual void PostOk() = 0;
};

// The files of `folder` matching the masks (no hidden files), in natural, case-blind order.
QStringList ListFolder(const QString &folder, const QStringList &masks);
// The patterns of a Qt name filter "Name (*.a *.b)".
QStringList FilterMasks(const QString &nameFilter);

class FileDialogView : public BrowseDialogView {
public:
    explicit FileDialogView(QFileDialog &dialog) : dialog_(dialog) {}
    QString Folder() const override;
    QStringList Files() const override;
    QStringList SelectedFiles() const override;
    void SetFileNameText(const QString &text) override;
    void PostOk() override;

private:
    QFileDialog &dialog_;
};

} // namespace imgxio
