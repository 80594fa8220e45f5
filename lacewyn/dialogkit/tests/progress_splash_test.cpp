/*
 * Checks how the progress box and the splash window come and go. Both are destroyed through
 * deferred deletion, so the tests trigger an ending, flush the pending deletes and then look at a
 * QPointer or at the static splash instance. The splash's enabled flag is static as well, so each
 * splash test sets it first and switches it off at the end.
 */
#include "kit_test_support.h"

#include <lacewyn/dialogkit/progress_dlg.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/splash_wnd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimerEvent>

namespace lacewyn::test {
namespace {

using ProgressSplashTest = LookTest;
LACEWYN_BOTH_LOOKS(ProgressSplashTest);

// Qt holds deleteLater() requests back until control returns to an event loop, and a test body
// runs none. Sending the DeferredDelete events by hand makes the deletion happen here.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts only the key presses that really arrive at the widget, so a swallowed key leaves the
// count at 0.
class KeyCounter : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++presses; }
};

TEST_P(ProgressSplashTest, ProgressBoxDeletesItselfOnClose) {
    // The box owns its own lifetime, so the test never deletes it; QPointer turns null once the
    // object is destroyed.
    QPointer<CProgressDlg> box = new CProgressDlg;
    box->show();
    box->SetText(QStringLiteral("Processed: 40%"));
    EXPECT_EQ(box->Text(), QStringLiteral("Processed: 40%"));
    const auto labels = box->findChildren<QLabel *>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](QLabel *l) { return ControlId(l) == kProgressTextId; }));
    box->close();
    FlushDeletes();
    EXPECT_TRUE(box.isNull());
}

TEST_P(ProgressSplashTest, EscapeEndsTheProgressBoxToo) {
    QPointer<CProgressDlg> box = new CProgressDlg;
    box->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &escape);
    FlushDeletes();
    EXPECT_TRUE(box.isNull());
}

TEST_P(ProgressSplashTest, SplashSwallowsTheFirstKeyAndGoes) {
    CSplashWnd::EnableSplashScreen(true);
    KeyCounter target;
    target.show();
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(&target));
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&target)); // one at a time
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    EXPECT_EQ(CSplashWnd::Instance()->size(), QSize(600, 400));
    // The key is addressed to the target, not to the splash, yet it must end the splash without
    // being counted.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    EXPECT_EQ(target.presses, 0);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    // With the old splash destroyed, the same key event now gets through and the count goes from 0
    // to 1.
    FlushDeletes();
    QApplication::sendEvent(&target, &press);
    EXPECT_EQ(target.presses, 1);
    CSplashWnd::EnableSplashScreen(false);
}

TEST_P(ProgressSplashTest, SplashTimerRemovesIt) {
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen());
    QPointer<CSplashWnd> splash = CSplashWnd::Instance();
    // A hand-made event with the splash's own timer id stands for the timeout, so the test need
    // not wait for it.
    QTimerEvent tick(splash->TimerId());
    QApplication::sendEvent(splash, &tick);
    // Instance() is already null before the flush, while the object itself is only checked for
    // destruction after it.
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    FlushDeletes();
    EXPECT_TRUE(splash.isNull());
    // Shown again while still enabled.
    EXPECT_TRUE(CSplashWnd::ShowSplashScreen());
    CSplashWnd::HideSplashScreen();
    CSplashWnd::EnableSplashScreen(false);
    FlushDeletes();
}

TEST_P(ProgressSplashTest, SplashIsRefusedWhenDisabledOrWithoutItsPicture) {
    CSplashWnd::EnableSplashScreen(false);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen());
    CSplashWnd::EnableSplashScreen(true);
    // The splash is enabled at this point, so the refusal can only come from the missing picture.
    context_.SetBitmap(kSplashBitmapId, QPixmap());
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen());
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    CSplashWnd::EnableSplashScreen(false);
}

} // namespace
} // namespace lacewyn::test
