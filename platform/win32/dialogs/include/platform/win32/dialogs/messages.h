#pragma once
// Window messages between widgets: a message is a synchronous event with a result when sent, a
// queued one when posted. A widget answers by handling WinMessageEvent in event().
#include <QEvent>
#include <QPointer>

#include <cstdint>

class QWidget;

namespace platform::win32 {

inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_GETTEXT = 0x000D;
inline constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_HELP = 0x0053;
inline constexpr uint32_t WM_NCCREATE = 0x0081;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
// WM_HSCROLL codes of a trackbar.
enum : uint16_t {
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};
inline constexpr uint32_t WM_DESTROY_MESSAGE = 0x0002;

// Notifications carried in WM_COMMAND's high word.
inline constexpr uint16_t BN_CLICKED = 0;
inline constexpr uint16_t LBN_SELCHANGE = 1;
inline constexpr uint16_t LBN_DBLCLK = 2;
inline constexpr uint16_t CBN_SELCHANGE = 1;
inline constexpr uint16_t EN_CHANGE = 0x0300;
inline constexpr uint16_t EN_KILLFOCUS = 0x0200;

// Combo-box messages; CB_ERR answers a bad index.
inline constexpr uint32_t CB_ADDSTRING = 0x0143;
inline constexpr uint32_t CB_GETCOUNT = 0x0146;
inline constexpr uint32_t CB_GETCURSEL = 0x0147;
inline constexpr uint32_t CB_RESETCONTENT = 0x014B;
inline constexpr uint32_t CB_SETCURSEL = 0x014E;
inline constexpr intptr_t CB_ERR = -1;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline uintptr_t MakeWParam(uint16_t low, uint16_t high) {
    return uintptr_t(low) | uintptr_t(high) << 16;
}
inline uint16_t LowWord(uintptr_t value) {
    return uint16_t(value);
}
inline uint16_t HighWord(uintptr_t value) {
    return uint16_t(value >> 16);
}

class WinMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::MaxUser - 16);
    WinMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(kType), message(message), wParam(wParam), lParam(lParam) {}

    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    intptr_t result = 0;
    bool handled = false;
};

// Delivered at once on the calling (main) thread; 0 for a null window or one that ignores it.
intptr_t SendMessage(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queued to the window's thread; false for a null window.
bool PostMessage(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A widget's window text and the control of a dialog with an id.
QWidget *DialogItemWindow(QWidget *dialog, int id);
int ControlIdOf(const QObject *control);

// Hides the window, tells it WM_DESTROY at once, and deletes it later.
void DestroyWindow(QWidget *window);

} // namespace platform::win32
