/*
 * Carries Win32-style messages as Qt events and finds controls by the id property that
 * CreateControl sets.
 */
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QCoreApplication>
#include <QWidget>

namespace platform::win32 {

intptr_t SendMessage(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!window)
        return 0;
    // Lives on the stack for the call only; a handler must not keep it. An untouched result yields
    // 0.
    WinMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(window, &event);
    return event.result;
}

bool PostMessage(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!window)
        return false;
    // Qt's queue owns the posted event and deletes it after delivery, so its result is lost.
    QCoreApplication::postEvent(window, new WinMessageEvent(message, wParam, lParam));
    return true;
}

int ControlIdOf(const QObject *control) {
    return control ? control->property(kControlIdProperty).toInt() : 0;
}

QWidget *DialogItemWindow(QWidget *dialog, int id) {
    if (!dialog)
        return nullptr;
    for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property(kControlIdProperty).isValid() && ControlIdOf(child) == id)
            return child;
    return nullptr;
}

void DestroyWindow(QWidget *window) {
    if (!window)
        return;
    SendMessage(window, WM_DESTROY_MESSAGE, 0, 0);
    window->hide();
    // Deletion waits for the event loop, so a handler of this window may destroy it and still
    // return.
    window->deleteLater();
}

} // namespace platform::win32
