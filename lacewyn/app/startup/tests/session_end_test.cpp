// Termination signals reach the orderly exit on the main thread.
#include "startup_test_support.h"

#include <lacewyn/startup/session_end.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

namespace lacewyn::test {
namespace {

// Raises each signal in the test's own process and runs the event loop until the watcher's
// callback records a request or five seconds pass. The watcher lives in an inner block, so it is
// gone before the requests are counted and the next signal meets a fresh one.
TEST(SessionEndWatcherTest, SigtermAndSigintAskForAnExitWithoutQuestions) {
    GuiApp();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::vector<bool> requests;
        {
            SessionEndWatcher watcher([&](bool interactive) {
                requests.push_back(interactive);
                return true;
            });
            std::raise(signal);
            QElapsedTimer waited;
            waited.start();
            while (requests.empty() && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests.front());
    }
}

} // namespace
} // namespace lacewyn::test
