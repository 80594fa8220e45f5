#pragma once
#include <QByteArray>
#include <QString>

class QApplication;

namespace lacewyn::test {

// The one widget application of the test program (offscreen).
QApplication &GuiApp();
QByteArray ReadAll(const QString &path);
void WriteAll(const QString &path, const QByteArray &bytes);

} // namespace lacewyn::test
