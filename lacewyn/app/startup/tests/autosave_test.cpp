// The idle autosave on an injected clock.
#include "startup_test_support.h"

#include <lacewyn/startup/autosave_timer.h>

#include <QApplication>
#include <QDialog>

namespace lacewyn::test {
namespace {

// The timer made by MakeTimer reads enabled_ and now_ through callbacks that capture this, so a
// test can change them after Start and the next Tick sees the new values. The timer must therefore
// not outlive the fixture.
class AutosaveTest : public ::testing::Test {
protected:
    AutosaveTest() { GuiApp(); }

    AutosaveTimer MakeTimer(AutosaveTimer::BusyCheck busy = [] { return false; }) {
        return AutosaveTimer([this] { return enabled_; }, [this] { ++saves_; }, [this] { return now_; },
                             std::move(busy));
    }

    bool enabled_ = true;
    int saves_ = 0;
    uint32_t now_ = 1000;
};

struct Step {
    uint32_t advanceMs;
    int savesAfter;
};

TEST_F(AutosaveTest, SavesOnceAMinuteWhileIdle) {
    AutosaveTimer timer = MakeTimer();
    timer.Start(60000);
    // The clock starts at 1000. The first save comes at 61000, when exactly 60000 ms have passed.
    // The next four steps add up to 60000 again and save at 121000, then 10000 and 50000 give the
    // third.
    const Step steps[] = {
        {0, 0}, {59999, 0}, {1, 1}, {1000, 1}, {30000, 1}, {28999, 1}, {1, 2}, {10000, 2}, {50000, 3},
    };
    for (const Step &step : steps) {
        now_ += step.advanceMs;
        timer.Tick();
        EXPECT_EQ(saves_, step.savesAfter) << now_;
    }
}

TEST_F(AutosaveTest, AWrappingClockStillCountsTheMinute) {
    // Adding 59000 passes the 32-bit limit and leaves now_ at 28999. Unsigned subtraction from the
    // start still gives 59000, one second short of the interval.
    now_ = 0xFFFFFFFFu - 30000;
    AutosaveTimer timer = MakeTimer();
    timer.Start(60000);
    now_ += 59000; // wraps
    EXPECT_FALSE(timer.Tick());
    now_ += 1000;
    EXPECT_TRUE(timer.Tick());
}

TEST_F(AutosaveTest, NeverWithAutosaveOffAndSwitchingOnKeepsTheLastTime) {
    enabled_ = false;
    AutosaveTimer timer = MakeTimer();
    timer.Start(60000);
    now_ += 70000;
    EXPECT_FALSE(timer.Tick());
    now_ += 600000;
    EXPECT_FALSE(timer.Tick());
    EXPECT_EQ(saves_, 0);
    // The clock does not move here: the refused ticks left the last save time alone, so the save
    // is already due.
    enabled_ = true;
    EXPECT_TRUE(timer.Tick());
}

TEST_F(AutosaveTest, NeverUnderAModalDialog) {
    AutosaveTimer timer = MakeTimer(AutosaveTimer::UserIsBusy);
    timer.Start(60000);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    now_ += 120000;
    EXPECT_FALSE(timer.Tick());
    dialog.hide();
    QApplication::processEvents();
    EXPECT_TRUE(timer.Tick());
    // Two intervals passed under the dialog, yet only one save follows.
    EXPECT_EQ(saves_, 1);
}

TEST_F(StartupTest, TheApplicationAutosavesThroughItsFrameOnlyWhenSwitchedOn) {
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[AUTOSAVE]\nAUTOSAVE=1\n");
    ASSERT_TRUE(Start());
    AutosaveTimer &timer = *app_->Autosave();
    EXPECT_EQ(timer.LastSave(), now_);
    now_ += 60000;
    EXPECT_TRUE(timer.Tick());
    EXPECT_EQ(frame_->autosaves, 1);
    // The option is changed on the running program, without restarting the timer.
    context_->Options().autosave = 0;
    now_ += 60000;
    EXPECT_FALSE(timer.Tick());
    EXPECT_EQ(frame_->autosaves, 1);
}

} // namespace
} // namespace lacewyn::test
