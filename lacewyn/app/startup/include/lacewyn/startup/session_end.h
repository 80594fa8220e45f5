#pragma once
// The end of the desktop session and termination signals, both of which must end the program
// through its orderly exit so the settings are written. SIGTERM and SIGINT reach the main
// thread through a self-pipe; the session manager's commit request arrives as a Qt signal.
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace lacewyn {

class SessionEndWatcher : public QObject {
public:
    // exit runs on the main thread; interactive tells whether the user may still be asked
    // (a termination signal never may). It answers whether the exit proceeds.
    using ExitRequest = std::function<bool(bool interactive)>;

    // Installs the signal handlers; one watcher at a time. The previous handlers come back
    // with its destruction.
    explicit SessionEndWatcher(ExitRequest exit);
    ~SessionEndWatcher() override;

private:
    void OnSignal();

    ExitRequest exit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace lacewyn
