/*
 * Checks that a WaitCursor made on a second thread, while the GUI application lives on the first,
 * sets no override cursor.
 */
#include <platform/waitcursor/wait_cursor.h>

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <thread>

using platform::WaitCursor;

namespace {

int argc = 1;
char name[] = "wait_cursor_thread_test";
char *argv[] = {name, nullptr};

TEST(WaitCursor, DoesNothingOffTheGuiThread) {
    QGuiApplication app(argc, argv);
    // Starts true, so the check passes only if the thread wrote false.
    bool shown = true;
    std::thread([&] {
        WaitCursor wait;
        shown = wait.IsShown();
    }).join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
