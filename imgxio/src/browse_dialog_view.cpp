/*
 * Lets the thumbnail browser read an open file dialog's folder and selection and drive its name
 * box and OK button. The file list does not come from the dialog: it is read from the folder with
 * the masks of the selected name filter, then sorted here.
 */
#include "browse_dialog_view.h"

#include <QCollator>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace imgxio {

QStringList ListFolder(const QString &folder, const QStringList &masks) {
    QDir dir(folder);
    QStringList names = dir.entryList(masks, QDir::Files | QDir::NoDotAndDotDot);
    // The C locale compares code points only, without the numeric order people expect.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator itself is the comparison; numeric mode puts "img2" before "img10".
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

// "Images (*.png *.jpg)" gives "*.png" and "*.jpg". Text without a closing group in parentheses is
// split at its spaces as it stands.
QStringList FilterMasks(const QString &nameFilter) {
    static const QRegularExpression kPatterns(QStringLiteral("\\(([^)]*)\\)\\s*$"));
    const QRegularExpressionMatch match = kPatterns.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(1) : nameFilter;
    return patterns.split(u' ', Qt::SkipEmptyParts);
}

QString FileDialogView::Folder() const {
    return dialog_.directory().absolutePath();
}

QStringList FileDialogView::Files() const {
    return ListFolder(Folder(), FilterMasks(dialog_.selectedNameFilter()));
}

QStringList FileDialogView::SelectedFiles() const {
    return dialog_.selectedFiles();
}

void FileDialogView::SetFileNameText(const QString &text) {
    // The box is found by object name, and a dialog without such a child is left alone.
    if (auto *box = dialog_.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        box->setText(text);
}

void FileDialogView::PostOk() {
    QMetaObject::invokeMethod(&dialog_, &QDialog::accept, Qt::QueuedConnection);
}

} // namespace imgxio
