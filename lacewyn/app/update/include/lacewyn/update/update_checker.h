#pragma once
// The check for a newer version: at start-up in the background when it is due, and on the
// user's demand. Dates and the connection state are read and the profile written on the main
// thread; only the two requests run on the worker, whose result comes back by a queued call.
// When a reply arrives, the notice receiver (the main window) gets an UpdateNoticeEventType()
// event.
#include <lacewyn/update/update_fetch.h>
#include <lacewyn/update/update_reply.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace lacewyn {

class Profile;

// The event type that stands for the registered message "WM_KVAUTOUPDATE".
int UpdateNoticeEventType();

// What a check takes from its surroundings; tests replace every part.
struct UpdateEnvironment {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // False only when the system knows it is disconnected.
    std::function<bool()> connected;
    QString productName;   // the application's name when empty
    QString version;       // the build's version when empty
    QString defaultServer; // "MAIN"/"UPDATESERVER" when the profile has none
    int transferTimeoutMs = kDefaultTransferTimeoutMs;
    int checkDeadlineMs = kDefaultCheckDeadlineMs;
};

// The connection state from the system's network information; unknown counts as connected.
bool SystemReportsConnection();

class CUpdateChecker : public QObject {
public:
    CUpdateChecker(Profile &profile, UpdateEnvironment environment);
    // Aborts and joins a running worker.
    ~CUpdateChecker() override;

    // The program's checker over the application's profile, made at start-up.
    static void Create();
    static CUpdateChecker &Instance();
    // Shut-down: joins the worker (up to 30 s) and frees the checker.
    static void Destroy();

    // Starts a check: synchronous (the user's) answers whether a reply with a status other
    // than 0 came; asynchronous answers true at once. A synchronous check while a background
    // one runs waits for that one instead of starting another. The user's wait keeps events
    // flowing and, with widgets, shows a window whose Cancel button ends the check.
    bool Check(bool synchronous);
    // Ends the running check without a result (the wait window's Cancel button).
    void Cancel();
    // Whether the last finished check got a reply (else it could not run or failed).
    bool LastCheckGotReply() const { return lastGotReply_; }
    // Whether the user cancelled the last check.
    bool LastCheckCancelled() const { return lastCancelled_; }
    bool IsRunning() const { return worker_ != nullptr; }
    // Aborts the running requests and waits up to timeoutMs for the worker to end.
    void Shutdown(int timeoutMs = 30000);

    const UpdateReply &Reply() const { return reply_; }
    int Status() const { return reply_.status; }
    bool Forced() const { return forced_; }
    // The window that gets the notice event; not owned.
    void SetNoticeReceiver(QObject *receiver) { receiver_ = receiver; }

private:
    struct Job;
    // Reads and writes the dates; the request when a check is to be made.
    std::optional<FetchRequest> Prepare(bool forced);
    void StartWorker(const FetchRequest &request);
    // A synchronous check's end: joins the worker and takes its result.
    bool WaitForWorker();
    void Finish();

    Profile &profile_;
    UpdateEnvironment env_;
    UpdateReply reply_;
    bool forced_ = false;
    bool lastGotReply_ = false;
    bool lastCancelled_ = false;
    QDateTime started_;
    std::unique_ptr<QThread> worker_;
    std::shared_ptr<Job> job_;
    unsigned generation_ = 0;
    QPointer<QObject> receiver_;
};

} // namespace lacewyn
