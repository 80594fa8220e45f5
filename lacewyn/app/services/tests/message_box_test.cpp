/*
 * Checks the standard message box from the outside: the style given, the buttons and icon shown,
 * and the id answered. The tests go through ShowAndAct, which opens the real box and lets a
 * callback inspect it or press something while it is modal. A callback therefore has to close the
 * box, or the call would not return.
 */
#include "services_test_support.h"

#include <lacewyn/services/standard_message_box.h>

#include <lacewyn/appcontext.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lacewyn {
namespace {

// Runs action on the box once it is shown, then answers what the box answered.
int ShowAndAct(const QString &text, unsigned style, std::function<void(QMessageBox &)> action) {
    test::GuiApp();
    // Queued before the box exists; the zero timer fires once the box's own event loop is running.
    QTimer::singleShot(0, [action] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        action(*box);
    });
    return ShowStandardMessageBox(text, style, "Title");
}

// One button to press in a box of the given style, and the id expected back.
struct ButtonCase {
    unsigned style;
    QMessageBox::StandardButton press;
    int answer;
};

TEST(StandardMessageBoxTest, EachButtonAnswersItsId) {
    const ButtonCase cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_ABORTRETRYIGNORE, QMessageBox::Abort, IDABORT},
        {MB_ABORTRETRYIGNORE, QMessageBox::Retry, IDRETRY},
        {MB_ABORTRETRYIGNORE, QMessageBox::Ignore, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
        {MB_YESNOCANCEL, QMessageBox::No, IDNO},
        {MB_YESNO | MB_ICONEXCLAMATION, QMessageBox::No, IDNO},
        {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
    };
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.style);
        const int answer = ShowAndAct("Continue?", c.style, [&](QMessageBox &box) {
            // A failed assertion leaves only this lambda, not the test, but it keeps the click
            // from using a null button.
            ASSERT_NE(box.button(c.press), nullptr);
            box.button(c.press)->click();
        });
        EXPECT_EQ(answer, c.answer);
    }
}

// The whole set of buttons is compared, so a surplus button fails as well as a missing one. Plain
// MB_OK has no icon bits and must show no icon.
TEST(StandardMessageBoxTest, ButtonsAndIconFollowTheStyle) {
    struct Case {
        unsigned style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
    } const cases[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon},
        {MB_YESNO | MB_ICONHAND, QMessageBox::Yes | QMessageBox::No, QMessageBox::Critical},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Warning},
        {MB_OKCANCEL | MB_ICONASTERISK, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Information},
    };
    for (const Case &c : cases) {
        ShowAndAct("Text", c.style, [&](QMessageBox &box) {
            EXPECT_EQ(box.standardButtons(), c.buttons) << c.style;
            EXPECT_EQ(box.icon(), c.icon) << c.style;
            EXPECT_EQ(box.text(), "Text");
            EXPECT_EQ(box.windowTitle(), "Title");
            // Which button is pressed does not matter; the click just ends the box after the
            // checks.
            box.buttons().front()->click();
        });
    }
}

TEST(StandardMessageBoxTest, EscapeAnswersCancel) {
    // This set has a Cancel button, which Qt treats as the one Escape presses, so the answer comes
    // from the button list and not from the fallback for a box closed without a button.
    const int answer = ShowAndAct("Continue?", MB_YESNOCANCEL, [](QMessageBox &box) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
    });
    EXPECT_EQ(answer, IDCANCEL);
}

} // namespace
} // namespace lacewyn
