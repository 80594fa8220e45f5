/*
 * Provides a dialog frame and window helpers in the Win32 manner on top of Qt widgets. CncFrame
 * funnels messages, activation, close requests and F1 through Deliver into one window procedure,
 * or into CNC_DefDlgProc when it has none. InitCustomClasses registers the custom controls and has
 * to run before they are created by class name. The CNC_ functions take plain widgets, and only
 * CNC_SetDlgActive needs a CncFrame to have an effect.
 */
#include <platform/kvctl/kvctl.h>
#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

namespace platform {

using namespace platform::win32;

int InitCustomClasses(void * /*module*/) {
    RegisterKvctlControls();
    return 1;
}

void FreeCustomClasses(void * /*module*/) {}

CncFrame::CncFrame(const char *className, CncWindowProc proc, QWidget *owner)
    : QWidget(owner, Qt::Tool), className_(className), proc_(proc) {
    // Closing does not delete the object, so pointers to it hold until its owner or creator
    // deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CncFrame::~CncFrame() = default;

void CncFrame::SetActive(bool active) {
    active_ = active;
    update();
}

intptr_t CncFrame::Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return proc_ ? proc_(this, message, wParam, lParam) : CNC_DefDlgProc(this, message, wParam, lParam);
}

bool CncFrame::event(QEvent *event) {
    switch (event->type()) {
    case WinMessageEvent::kType: {
        auto *message = static_cast<WinMessageEvent *>(event);
        message->result = Deliver(message->message, message->wParam, message->lParam);
        // Set whatever the procedure answers, so a result of 0 still counts as handled.
        message->handled = true;
        return true;
    }
    // Activation goes to the procedure and then on to QWidget, unlike messages, which end above.
    case QEvent::WindowActivate:
        Deliver(WM_ACTIVATE, 1, 0);
        break;
    case QEvent::WindowDeactivate:
        Deliver(WM_ACTIVATE, 0, 0);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The procedure decides whether the window goes: the close request becomes WM_CLOSE.
void CncFrame::closeEvent(QCloseEvent *event) {
    // Refused before the procedure runs, so the window stays unless the procedure itself hides or
    // deletes it.
    event->ignore();
    Deliver(WM_CLOSE, 0, 0);
}

void CncFrame::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        // lParam is null when no child has the focus.
        Deliver(WM_HELP, 0, reinterpret_cast<intptr_t>(focusWidget()));
        return;
    }
    QWidget::keyPressEvent(event);
}

QByteArray WindowClassName(const QWidget *window) {
    if (!window)
        return {};
    if (auto *frame = dynamic_cast<const CncFrame *>(window))
        return frame->ClassName();
    // Controls carry their class name as a property; a widget without it answers its Qt class
    // name.
    const QVariant control = window->property(kControlClassProperty);
    return control.isValid() ? control.toString().toLatin1() : QByteArray(window->metaObject()->className());
}

} // namespace platform

using platform::CncFrame;

intptr_t CNC_DefDlgProc(QWidget *window, uint32_t message, uintptr_t /*wParam*/, intptr_t lParam) {
    if (window && message == platform::win32::WM_SETTEXT) {
        window->setWindowTitle(QString::fromUtf8(reinterpret_cast<const char *>(lParam)));
        return 1;
    }
    return 0;
}

void CNC_SetDlgActive(QWidget *window, int active) {
    if (auto *frame = dynamic_cast<CncFrame *>(window))
        frame->SetActive(active != 0);
}

int CNC_IsIconic(QWidget *window) {
    return window && window->isMinimized();
}

// The rectangle is left as it is, so no border or title is added to the size; only a null pointer
// answers 0.
int CNC_AdjustWindowRect(RECT *rect, uint32_t /*style*/, int /*menu*/) {
    return rect != nullptr;
}

int CNC_GetWindowWidthForCaption(const char *caption, uint32_t /*style*/) {
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // Room for the caption and the window's close button on each side.
    return metrics.horizontalAdvance(QString::fromUtf8(caption ? caption : "")) + 3 * CNC_GetSystemMetrics(9);
}

int CNC_SetWindowPos(QWidget *window, QWidget * /*after*/, int x, int y, int cx, int cy, uint32_t flags) {
    if (!window)
        return 0;
    // The flags switch parts off: with both bits set nothing changes and the answer is still 1.
    if (!(flags & SWP_NOSIZE))
        window->resize(cx, cy);
    if (!(flags & SWP_NOMOVE))
        window->move(x, y);
    return 1;
}

int CNC_GetSystemMetrics(int index) {
    if (index != 9 && index != 10)
        return 0;
    const QStyle *style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
}
