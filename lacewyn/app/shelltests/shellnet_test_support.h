#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

class QApplication;

namespace lacewyn::test {

// The one widget application of the test program (offscreen).
QApplication &GuiApp();
QByteArray ReadAll(const QString &path);
void WriteAll(const QString &path, const QByteArray &bytes);
// Processes events until done answers true or timeoutMs pass; answers done().
bool ProcessEventsUntil(const std::function<bool()> &done, int timeoutMs = 10000);

} // namespace lacewyn::test
