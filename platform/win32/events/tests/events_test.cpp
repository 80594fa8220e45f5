/*
 * Checks the event translator with Qt events built by hand, so no window or real input is needed.
 * Most tests are tables whose rows pair an input with the expected flags, message or virtual key.
 * The last test covers the other half, the key-state queries, by nesting two DispatchedModifiers
 * objects and watching the state change and come back.
 */
#include <platform/win32/events.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class EventTranslator : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QGuiApplication keeps references to argc and argv, so they must outlive this function;
        // statics do.
        static int argc = 1;
        static char name[] = "events-test";
        static char *argv[] = {name};
        // The check lets the suite run in a process that already has an application, since Qt
        // allows only one at a time.
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
};

TEST_F(EventTranslator, MouseKeyFlagsFollowButtonsAndModifiers) {
    using platform::win32::MouseKeyFlags;
    struct Row {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        unsigned flags;
    };
    // The combined row expects 15, which is 1 + 2 for the buttons plus 4 + 8 for Shift and Ctrl.
    const Row rows[] = {
        {Qt::NoButton, Qt::NoModifier, 0},
        {Qt::LeftButton, Qt::NoModifier, MK_LBUTTON},
        {Qt::RightButton, Qt::ShiftModifier, MK_RBUTTON | MK_SHIFT},
        {Qt::MiddleButton, Qt::ControlModifier, MK_MBUTTON | MK_CONTROL},
        {Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 15},
        // Alt has no mouse-key flag.
        {Qt::NoButton, Qt::AltModifier, 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MouseKeyFlags(row.buttons, row.modifiers), row.flags) << row.flags;
}

TEST_F(EventTranslator, PointHalvesAreSignedBothWays) {
    using platform::win32::MakePointParam;
    using platform::win32::PointFromParam;
    // Besides mixed signs, the list holds 32767 and -32768, the two ends of what a half can carry.
    const POINT points[] = {{0, 0}, {5, 7}, {-1, -1}, {-300, 20}, {32767, -32768}, {1000, -2}};
    for (const POINT &p : points) {
        const POINT back = PointFromParam(MakePointParam(p.x, p.y));
        EXPECT_EQ(back.x, p.x);
        EXPECT_EQ(back.y, p.y);
    }
    // The round trip would still pass if both functions swapped the halves. This fixed value pins
    // x to the low half and shows that its sign does not spill into y.
    EXPECT_EQ(MakePointParam(-1, 2), 0x0002FFFF);
}

TEST_F(EventTranslator, MouseEventsBecomeButtonMessages) {
    struct Row {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        uint32_t message;
    };
    // Release rows hold no button, because Qt leaves the released one out of the held set. The
    // move row names no button but holds the left one, as in a drag.
    const Row rows[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, WM_LBUTTONDOWN},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, WM_LBUTTONUP},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, WM_LBUTTONDBLCLK},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, WM_RBUTTONDOWN},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, WM_MBUTTONUP},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, WM_MOUSEMOVE},
    };
    for (const Row &row : rows) {
        // Local and global points differ, so mixing up lParam and pt would show. The negative
        // local x stands for a point left of the window.
        const QMouseEvent event(row.type, QPointF(-4, 9), QPointF(96, 209), row.button, row.held,
                                Qt::ShiftModifier);
        const auto record = platform::win32::TranslateEvent(event);
        ASSERT_TRUE(record) << row.message;
        EXPECT_EQ(record->message, row.message);
        EXPECT_EQ(record->wParam, platform::win32::MouseKeyFlags(row.held, Qt::ShiftModifier));
        const POINT local = platform::win32::PointFromParam(record->lParam);
        EXPECT_EQ(local.x, -4);
        EXPECT_EQ(local.y, 9);
        EXPECT_EQ(record->pt.x, 96);
        EXPECT_EQ(record->pt.y, 209);
    }
}

// Each event fails at a different step: the back button has no message, Show is neither a mouse
// nor a key event, and Key_Launch0 has no virtual key.
TEST_F(EventTranslator, OtherButtonsAndEventsGiveNoRecord) {
    const QMouseEvent back(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::BackButton,
                           Qt::BackButton, Qt::NoModifier);
    EXPECT_FALSE(platform::win32::TranslateEvent(back));
    const QEvent show(QEvent::Show);
    EXPECT_FALSE(platform::win32::TranslateEvent(show));
    const QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Launch0, Qt::NoModifier);
    EXPECT_FALSE(platform::win32::TranslateEvent(unknown));
}

TEST_F(EventTranslator, KeysBecomeVirtualKeys) {
    struct Row {
        QEvent::Type type;
        int key;
        uint32_t message;
        int virtualKey;
    };
    const Row rows[] = {
        {QEvent::KeyPress, Qt::Key_Escape, WM_KEYDOWN, 27},
        {QEvent::KeyPress, Qt::Key_Delete, WM_KEYDOWN, 46},
        {QEvent::KeyRelease, Qt::Key_A, WM_KEYUP, 'A'},
        {QEvent::KeyPress, Qt::Key_7, WM_KEYDOWN, '7'},
        {QEvent::KeyPress, Qt::Key_F2, WM_KEYDOWN, 0x71},
        {QEvent::KeyPress, Qt::Key_Shift, WM_KEYDOWN, VK_SHIFT},
        {QEvent::KeyPress, Qt::Key_Left, WM_KEYDOWN, 0x25},
    };
    for (const Row &row : rows) {
        // This constructor leaves the native scan code at 0, outside the digit range 10 to 19, so
        // the Qt key code decides, even for Key_7.
        const QKeyEvent event(row.type, row.key, Qt::NoModifier);
        const auto record = platform::win32::TranslateEvent(event);
        ASSERT_TRUE(record) << row.key;
        EXPECT_EQ(record->message, row.message);
        EXPECT_EQ(record->wParam, static_cast<uintptr_t>(row.virtualKey));
    }
}

TEST_F(EventTranslator, AltKeysAreSystemKeysAndShiftedDigitsKeepTheirDigit) {
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        uint32_t message;
        int virtualKey;
    } rows[] = {
        {Qt::Key_3, Qt::AltModifier, 0, WM_SYSKEYDOWN, '3'},
        {Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, 10, WM_SYSKEYDOWN, '1'},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 19, WM_KEYDOWN, '0'},
        {Qt::Key_A, Qt::NoModifier, 38, WM_KEYDOWN, 'A'},
    };
    for (const Row &row : rows) {
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.scanCode, 0, 0);
        const auto record = platform::win32::TranslateEvent(event);
        ASSERT_TRUE(record) << row.key;
        EXPECT_EQ(record->message, row.message) << row.key;
        EXPECT_EQ(record->wParam, static_cast<uintptr_t>(row.virtualKey)) << row.key;
    }
}

TEST_F(EventTranslator, KeyStateAnswersFromTheDispatchedEventAndNests) {
    using platform::win32::DispatchedModifiers;
    using platform::win32::GetAsyncKeyState;
    // Nothing is being dispatched yet, so Shift reads as up.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    {
        const QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        DispatchedModifiers outer(event);
        EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
        // A held key answers -32768, so less than zero is the test, as callers of the Win32
        // function write it.
        EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
        EXPECT_LT(GetAsyncKeyState(VK_MENU), 0);
        // Keys other than Shift, Ctrl and Alt read as up whatever is being dispatched.
        EXPECT_EQ(GetAsyncKeyState('A'), 0);
        {
            DispatchedModifiers inner(Qt::ShiftModifier);
            EXPECT_LT(platform::win32::GetKeyState(VK_SHIFT), 0);
            // The inner object replaces the outer state instead of adding to it, so Ctrl reads as
            // up while only Shift is set.
            EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
        }
        // The inner destructor has put Ctrl and Alt back.
        EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    }
    // With the outer object gone as well, the state is again what it was before the first
    // dispatch.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

} // namespace
