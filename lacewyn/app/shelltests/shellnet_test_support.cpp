/*
 * Runs the calling thread's events in short rounds until a condition holds or the time is up,
 * testing the condition once more at the end.
 */
#include "shellnet_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace lacewyn::test {

bool ProcessEventsUntil(const std::function<bool()> &done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

} // namespace lacewyn::test
