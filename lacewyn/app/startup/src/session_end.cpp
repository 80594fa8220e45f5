/*
 * Turns SIGTERM, SIGINT and the desktop's end-of-session request into calls of one exit function.
 * The signal handler only writes a byte to a pipe, and a notifier on the other end brings the
 * request into the event loop, where ordinary code may run.
 */
#include <lacewyn/startup/session_end.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QtDebug>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lacewyn {
namespace {

// -1 means no pipe. The pipe and the saved handlers are global, so only one watcher may exist at a
// time.
std::array<int, 2> g_pipe{-1, -1};
struct sigaction g_oldTerm {};
struct sigaction g_oldInt {};

void OnTerminationSignal(int) {
    // write() may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEndWatcher::SessionEndWatcher(ExitRequest exit) : exit_(std::move(exit)) {
    // Non-blocking, so that the handler cannot hang on a full pipe and the draining loop ends once
    // it is empty.
    if (::pipe2(g_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("no pipe for termination signals");
        g_pipe = {-1, -1};
    } else {
        notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnSignal(); });
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &g_oldTerm);
        sigaction(SIGINT, &action, &g_oldInt);
    }
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            const bool interactive = manager.allowsInteraction();
            const bool proceeds = exit_(interactive);
            // Interaction is released only where it was granted.
            if (interactive)
                manager.release();
            if (!proceeds)
                manager.cancel();
        });
    }
}

SessionEndWatcher::~SessionEndWatcher() {
    if (g_pipe[0] < 0)
        return;
    // The old handlers return before the pipe closes, so no signal can write to a closed
    // descriptor.
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    sigaction(SIGINT, &g_oldInt, nullptr);
    notifier_.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe = {-1, -1};
}

void SessionEndWatcher::OnSignal() {
    char bytes[16];
    // Empties the pipe first, so three signals waiting together cause one exit request.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    exit_(false);
}

} // namespace lacewyn
