#include <platform/waitcursor/wait_cursor.h>

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace platform {
namespace {

bool GuiAvailable() {
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

} // namespace

WaitCursor::WaitCursor() {
    if (!GuiAvailable())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

WaitCursor::~WaitCursor() {
    // The application may have gone before a cursor held at the end of main.
    if (shown_ && GuiAvailable())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform
