/*
 * Builds two dialogs, one describing an image and one picking an image out of a file that holds
 * several. Each constructor puts its controls in a form above a button box. The description's rows
 * come from ImageInfoFields, and its Details button runs the caller's callback. The picker ends
 * through done() with an index instead of Qt's Accepted or Rejected, so its result needs its own
 * test.
 */
#include "image_info_dialogs.h"

#include <imgxio/imgxio.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace imgxio {

ImageInfoDialog::ImageInfoDialog(const ConvImageInfo &info, std::function<int(QWidget *)> showDetails,
                                 QWidget *owner)
    : QDialog(owner), showDetails_(std::move(showDetails)) {
    setObjectName(QStringLiteral("dialog100"));
    setWindowTitle(QStringLiteral("Image Info"));
    auto *form = new QFormLayout;
    for (const ImageInfoField &field : ImageInfoFields(info)) {
        auto *value = new QLabel(QString::fromStdString(field.text), this);
        value->setObjectName(QString::number(field.id));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *label = new QLabel(QString::fromStdString(field.label) + u':', this);
        form->addRow(label, value);
        // Label 109 stands before the image count, which means nothing for a single image.
        if (field.id == 102 && info.imageCount < 2) {
            // Only the caption is hidden here, because ImageInfoFields already leaves the value
            // empty when there are fewer than two images.
            label->setObjectName(QStringLiteral("109"));
            label->hide();
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    QPushButton *details = buttons->addButton(QStringLiteral("&Details..."), QDialogButtonBox::ActionRole);
    details->setObjectName(QStringLiteral("116"));
    details->setEnabled(info.hasDetails != 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // ActionRole neither accepts nor rejects, so this dialog stays open behind the details, and
    // the callback's result is dropped.
    connect(details, &QPushButton::clicked, this, [this] { showDetails_(this); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

SelectImageDialog::SelectImageDialog(const QString &title, int count, QWidget *owner)
    : QDialog(owner), count_(count) {
    setObjectName(QStringLiteral("dialog101"));
    setWindowTitle(QStringLiteral("Select Image"));
    auto *form = new QFormLayout;
    auto *name = new QLabel(title, this);
    name->setObjectName(QStringLiteral("100"));
    auto *images = new QLabel(QString::number(count), this);
    images->setObjectName(QStringLiteral("101"));
    number_ = new QLineEdit(QStringLiteral("1"), this);
    number_->setObjectName(QStringLiteral("102"));
    // Five digits allow at most 99999, so the number can't overflow an int.
    number_->setMaxLength(5);
    form->addRow(QStringLiteral("File:"), name);
    form->addRow(QStringLiteral("Images:"), images);
    form->addRow(QStringLiteral("Image:"), number_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectImageDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectImageDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    number_->selectAll();
    number_->setFocus();
}

// Checks the typed number before closing. Empty text, a non-number or a value outside 1 to count_
// gives a warning and leaves the dialog open with the text selected for retyping.
void SelectImageDialog::accept() {
    bool ok = false;
    const int chosen = number_->text().trimmed().toInt(&ok);
    if (!ok || chosen < 1 || chosen > count_) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Illegal number entered."));
        number_->selectAll();
        number_->setFocus();
        return;
    }
    // The user counts from 1 and callers from 0, so typing 3 returns 2. The first image returns 0,
    // the same value as QDialog::Rejected, so callers must compare with -1.
    done(chosen - 1);
}

// Escape and closing the window also arrive here in Qt, so they give -1 just as Cancel does.
void SelectImageDialog::reject() {
    done(-1);
}

} // namespace imgxio
