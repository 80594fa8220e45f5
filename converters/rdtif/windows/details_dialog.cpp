/*
 * Builds the tag listing's dialog without showing it. The text field, buttons and layout are
 * children of the dialog and go with it.
 */
#include "details_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rdtif {

// The returned pointer owns the dialog, but a non-null owner is also its Qt parent and deletes its
// children, so the dialog must be released before owner is destroyed.
std::unique_ptr<QDialog> makeDetailsDialog(QWidget *owner, const std::string &listing) {
    auto dialog = std::make_unique<QDialog>(owner);
    dialog->setWindowTitle(QStringLiteral("TIFF Tags"));
    auto *text = new QPlainTextEdit(dialog.get());
    text->setObjectName(QStringLiteral("100"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Latin-1 maps each byte to one character, so no byte of the listing can fail to decode.
    QString plain = QString::fromLatin1(listing.data(), qsizetype(listing.size()));
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->setPlainText(plain);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(560, 480);
    return dialog;
}

} // namespace rdtif
