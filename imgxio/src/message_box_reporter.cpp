/*
 * Shows a conversion error in a modal box, but stays silent without an owner window or a
 * QApplication.
 */
#include "errors.h"

#include <QApplication>
#include <QMessageBox>

namespace imgxio {

void DefaultReporter(QWidget *owner, int, const std::string &text) {
    if (!owner || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox::critical(owner, QStringLiteral("Converter Error"), QString::fromStdString(text));
}

} // namespace imgxio
