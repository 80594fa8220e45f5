/*
 * Turns Qt mouse and key events into Win32 message records and answers key-state queries during a
 * dispatch. TranslateEvent picks the mouse or the key path by event type, and an event with no
 * Win32 counterpart ends as an empty optional. The key-state half is separate: a
 * DispatchedModifiers object stores the modifiers of the current event for its lifetime, and
 * GetAsyncKeyState reads them back. Translating an event does not set that state, so the caller
 * has to hold such an object while it dispatches.
 */
#include <platform/win32/events.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

namespace platform::win32 {
namespace {

// The record lives on the application object, so every library that links the translator reads
// the same one; without an application, in this module alone.
constexpr char kDispatchedModifiersProperty[] = "platformWin32DispatchedModifiers";
Qt::KeyboardModifiers gModifiersWithoutApplication = Qt::NoModifier;

// Before anything is stored the property is an invalid QVariant, whose toInt() gives 0, the same
// as no modifiers.
Qt::KeyboardModifiers DispatchedNow() {
    if (const QCoreApplication *application = QCoreApplication::instance())
        return Qt::KeyboardModifiers(application->property(kDispatchedModifiersProperty).toInt());
    return gModifiersWithoutApplication;
}

void SetDispatched(Qt::KeyboardModifiers modifiers) {
    if (QCoreApplication *application = QCoreApplication::instance())
        application->setProperty(kDispatchedModifiersProperty, int(modifiers.toInt()));
    else
        gModifiersWithoutApplication = modifiers;
}

// Zero can mark "no message" because none of the mouse messages has that number.
constexpr uint32_t kNoMessage = 0;

// The button message of a press, release or double click (down, up, double click in that order
// for each button); none for other buttons.
uint32_t ButtonMessage(Qt::MouseButton button, int step) {
    // The sum relies on each button's three messages being consecutive: a right double click is
    // 0x0204 + 2 = 0x0206, WM_RBUTTONDBLCLK.
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN + step;
    case Qt::RightButton:
        return WM_RBUTTONDOWN + step;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN + step;
    default:
        return kNoMessage;
    }
}

uint32_t MouseMessage(const QMouseEvent &event) {
    switch (event.type()) {
    case QEvent::MouseMove:
        return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
        return ButtonMessage(event.button(), 0);
    case QEvent::MouseButtonRelease:
        return ButtonMessage(event.button(), 1);
    case QEvent::MouseButtonDblClick:
        return ButtonMessage(event.button(), 2);
    default:
        return kNoMessage;
    }
}

POINT GlobalPoint(const QPointF &global) {
    const QPoint p = global.toPoint();
    return POINT{p.x(), p.y()};
}

std::optional<WindowMessage> FromMouse(const QMouseEvent &event) {
    const uint32_t message = MouseMessage(event);
    if (message == kNoMessage)
        return std::nullopt;
    const QPoint local = event.position().toPoint();
    WindowMessage record;
    record.message = message;
    // Qt's buttons() is the state after the event, so on a release the flags no longer include the
    // button that went up.
    record.wParam = MouseKeyFlags(event.buttons(), event.modifiers());
    record.lParam = MakePointParam(local.x(), local.y());
    // Only the low 32 bits are kept, so the millisecond time wraps after about 49.7 days.
    record.time = static_cast<uint32_t>(event.timestamp());
    record.pt = GlobalPoint(event.globalPosition());
    return record;
}

// The digit keys by their place, as Shift+digit gives a punctuation key: X key codes 10 to 19
// are the digits 1 to 9 and 0.
int DigitOfScanCode(quint32 scanCode) {
    if (scanCode < 10 || scanCode > 19)
        return 0;
    // Code 10 gives '1' and 18 gives '9'. Code 19 needs its own case, as the sum would give the
    // character after '9'.
    return scanCode == 19 ? '0' : int('1' + (scanCode - 10));
}

std::optional<WindowMessage> FromKey(const QKeyEvent &event) {
    // The scan code is asked first because Shift+1 arrives as Key_Exclam, for which VirtualKey has
    // no answer. Other keys give 0 here and go by their Qt code.
    int key = DigitOfScanCode(event.nativeScanCode());
    if (!key)
        key = VirtualKey(event.key());
    if (key == 0)
        return std::nullopt;
    WindowMessage record;
    // Keys with Alt held are system keys.
    const bool system = event.modifiers() & Qt::AltModifier;
    if (event.type() == QEvent::KeyPress)
        record.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    else
        record.message = system ? WM_SYSKEYUP : WM_KEYUP;
    record.wParam = static_cast<uintptr_t>(key);
    // Repeat count 1 in the low half.
    record.lParam = 1;
    record.time = static_cast<uint32_t>(event.timestamp());
    return record;
}

} // namespace

// Flags add up: left and right buttons with Shift and Ctrl give 1 + 2 + 4 + 8 = 15. Other buttons
// and modifiers, such as Alt, add nothing.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

intptr_t MakePointParam(int x, int y) {
    // Cutting each value to 16 bits keeps the sign bits of a negative x out of the y half: (-1, 2)
    // packs to 0x0002FFFF. Values outside the signed 16-bit range wrap, so 40000 reads back as
    // -25536.
    const auto low = static_cast<uint16_t>(x);
    const auto high = static_cast<uint16_t>(y);
    return static_cast<intptr_t>((static_cast<uint32_t>(high) << 16) | low);
}

POINT PointFromParam(intptr_t lParam) {
    const auto word = static_cast<uint32_t>(lParam);
    // The int16_t casts bring the sign back: a half of 0xFFFF becomes -1, not 65535.
    return POINT{static_cast<int16_t>(word & 0xFFFF), static_cast<int16_t>(word >> 16)};
}

int VirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt's codes are the upper-case characters, as the virtual keys are
    // Function keys are consecutive in both numberings, so F2 gives 0x71.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    // The main and the keypad Enter keys share one virtual key.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

std::optional<WindowMessage> TranslateEvent(const QEvent &event) {
    // The type check is what makes the downcasts valid, so a new case must go with its matching
    // event class.
    switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return FromMouse(static_cast<const QMouseEvent &>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return FromKey(static_cast<const QKeyEvent &>(event));
    default:
        return std::nullopt;
    }
}

// The old state is read in the initializer, before the body overwrites it. Nested objects must end
// in reverse order, as scopes do, or an outdated state would be put back.
DispatchedModifiers::DispatchedModifiers(Qt::KeyboardModifiers modifiers) : previous_(DispatchedNow()) {
    SetDispatched(modifiers);
}

DispatchedModifiers::DispatchedModifiers(const QEvent &event)
    : DispatchedModifiers(event.isInputEvent() ? static_cast<const QInputEvent &>(event).modifiers()
                                               : Qt::NoModifier) {}

DispatchedModifiers::~DispatchedModifiers() {
    SetDispatched(previous_);
}

int16_t GetAsyncKeyState(int virtualKey) {
    // As a signed 16-bit value this is -32768, so callers may test either the top bit or for a
    // negative result.
    constexpr auto kDown = static_cast<int16_t>(0x8000);
    const Qt::KeyboardModifiers held = DispatchedNow();
    switch (virtualKey) {
    case VK_SHIFT:
        return held & Qt::ShiftModifier ? kDown : 0;
    case VK_CONTROL:
        return held & Qt::ControlModifier ? kDown : 0;
    case VK_MENU:
        return held & Qt::AltModifier ? kDown : 0;
    default:
        return 0;
    }
}

int16_t GetKeyState(int virtualKey) {
    // The result is 0x8000 or 0, so the low toggle bit that Win32 defines for GetKeyState is not
    // set.
    return GetAsyncKeyState(virtualKey);
}

} // namespace platform::win32
