/*
 * Pushes and pops Qt's override cursor, with shown_ keeping the two paired, so a repeated Pause or
 * Resume changes nothing.
 */
#include "wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace imgxio {

static bool HaveGui() {
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

WaitCursor::WaitCursor() {
    Resume();
}
WaitCursor::~WaitCursor() {
    Pause();
}

void WaitCursor::Pause() {
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
    shown_ = false;
}

void WaitCursor::Resume() {
    if (!shown_ && HaveGui()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }
}

} // namespace imgxio
