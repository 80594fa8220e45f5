#pragma once
// "Image Info" (100) and "Select Image" (101). Controls carry their numbers as object names.
#include <imgxio/convert.h>

#include <QDialog>

#include <functional>

class QLineEdit;

namespace imgxio {

// Shows a file's description; Details (116) is enabled by the record's detail flag and runs
// `showDetails`, which answers the reader's result code.
class ImageInfoDialog : public QDialog {
    Q_OBJECT
public:
    ImageInfoDialog(const ConvImageInfo &info, std::function<int(QWidget *)> showDetails, QWidget *owner);

private:
    std::function<int(QWidget *)> showDetails_;
};

// Asks which of `count` images to describe: done() with the index from 0, or -1 on Cancel.
class SelectImageDialog : public QDialog {
    Q_OBJECT
public:
    SelectImageDialog(const QString &title, int count, QWidget *owner);
    void accept() override;
    void reject() override;

private:
    QLineEdit *number_;
    int count_;
};

} // namespace imgxio
