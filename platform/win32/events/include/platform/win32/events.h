#pragma once
// Qt input events as Win32 message records: the mouse-key flags of wParam, the signed 16-bit
// coordinate halves of lParam, the global point, virtual keys; and the modifiers of the event
// being dispatched, which answer the key-state queries (there is no global key query).
#include <platform/win32/records.h>

#include <QEvent>

#include <cstdint>
#include <optional>

// Mouse-key flags of a mouse message's wParam.
inline constexpr unsigned MK_LBUTTON = 0x1;
inline constexpr unsigned MK_RBUTTON = 0x2;
inline constexpr unsigned MK_SHIFT = 0x4;
inline constexpr unsigned MK_CONTROL = 0x8;
inline constexpr unsigned MK_MBUTTON = 0x10;

inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;

// Hit code of WM_SETCURSOR's lParam low half.
inline constexpr uint32_t HTCLIENT = 1;

inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_DELETE = 0x2E;

namespace platform::win32 {

// A message record without its window, which the caller knows.
struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
    POINT pt{}; // the global position: what GetCursorPos would answer
};

// MK_* flags of buttons held and modifiers: the one rule for every mouse handler.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// x in the low, y in the high 16 bits, each kept as a signed 16-bit value.
intptr_t MakePointParam(int x, int y);
// The halves read back sign-extended, so a captured drag left of or above the window is negative.
POINT PointFromParam(intptr_t lParam);

// The virtual key of a Qt key: letters and digits as their upper-case characters, Esc 27,
// Delete 46 and the other editing and modifier keys; 0 when there is none.
int VirtualKey(int qtKey);

// The record of a mouse or key event (press, release, double click, move, key press and release);
// none for any other event. Only the left, right and middle buttons make button messages.
std::optional<WindowMessage> TranslateEvent(const QEvent &event);

// A message sent to a window as a Qt event of the message's own number, with its two parameters.
class MessageEvent : public QEvent {
public:
    MessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(static_cast<QEvent::Type>(message)), wParam_(wParam), lParam_(lParam) {}
    uint32_t message() const { return static_cast<uint32_t>(type()); }
    uintptr_t wParam() const { return wParam_; }
    intptr_t lParam() const { return lParam_; }

private:
    uintptr_t wParam_;
    intptr_t lParam_;
};

// While one lives, the key-state queries answer from modifiers (those of the event being
// dispatched); the previous state comes back when it ends, so dispatches may nest. Every library
// that links the translator reads the same record.
class DispatchedModifiers {
public:
    explicit DispatchedModifiers(Qt::KeyboardModifiers modifiers);
    // The modifiers of event when it carries any (input events), else none.
    explicit DispatchedModifiers(const QEvent &event);
    ~DispatchedModifiers();
    DispatchedModifiers(const DispatchedModifiers &) = delete;
    DispatchedModifiers &operator=(const DispatchedModifiers &) = delete;

private:
    Qt::KeyboardModifiers previous_;
};

// 0x8000 (as a short: negative) when Shift, Ctrl or Alt (VK_SHIFT, VK_CONTROL, VK_MENU) is held in
// the dispatched event, else 0; every other key answers 0.
int16_t GetAsyncKeyState(int virtualKey);
int16_t GetKeyState(int virtualKey);

} // namespace platform::win32
