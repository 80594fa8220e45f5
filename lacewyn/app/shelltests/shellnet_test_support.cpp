#include "shellnet_test_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace lacewyn::test {

QApplication &GuiApp() {
    static int argc = 1;
    static char name[] = "lacewyn_shellnet_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone when the process exits.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

bool ProcessEventsUntil(const std::function<bool()> &done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

} // namespace lacewyn::test
