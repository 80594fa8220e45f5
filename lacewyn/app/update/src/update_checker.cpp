#include <lacewyn/update/update_checker.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/build_version.h>
#include <lacewyn/update/update_schedule.h>
#include <platform/waitcursor/wait_cursor.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace lacewyn {
namespace {

const QString kSection = QStringLiteral("MAIN");
const QString kDateKey = QStringLiteral("XVALUE_T");
const QString kIntervalKey = QStringLiteral("XVALUE_D");
const QString kServerKey = QStringLiteral("UPDATESERVER");

std::unique_ptr<CUpdateChecker> &ProgramChecker() {
    static std::unique_ptr<CUpdateChecker> checker;
    return checker;
}

} // namespace

// What the worker hands back; read by the main thread only after the worker has ended. The
// lock makes the hand-over plain to thread checkers, which cannot see into Qt's own joins.
struct CUpdateChecker::Job {
    FetchRequest request;
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::optional<QString> reply;

    void Run() {
        auto fetched = FetchUpdateReply(request, abort);
        const std::lock_guard lock(mutex);
        reply = std::move(fetched);
    }
    std::optional<QString> Take() {
        const std::lock_guard lock(mutex);
        return std::move(reply);
    }
};

int UpdateNoticeEventType() {
    static const int type = QEvent::registerEventType();
    return type;
}

CUpdateChecker::CUpdateChecker(Profile &profile, UpdateEnvironment environment)
    : profile_(profile), env_(std::move(environment)) {
    if (!env_.connected)
        env_.connected = &SystemReportsConnection;
    if (env_.productName.isEmpty())
        env_.productName = QCoreApplication::applicationName();
    if (env_.version.isEmpty())
        env_.version = QString::fromLatin1(kBuildVersion);
}

CUpdateChecker::~CUpdateChecker() {
    Shutdown();
}

void CUpdateChecker::Create() {
    if (ProgramChecker())
        return;
    UpdateEnvironment environment;
    environment.defaultServer = QString::fromLatin1(kDefaultUpdateServer);
    ProgramChecker() = std::make_unique<CUpdateChecker>(App().Settings(), std::move(environment));
}

CUpdateChecker &CUpdateChecker::Instance() {
    Create();
    return *ProgramChecker();
}

void CUpdateChecker::Destroy() {
    if (auto &checker = ProgramChecker()) {
        checker->Shutdown();
        checker.reset();
    }
}

bool CUpdateChecker::Check(bool synchronous) {
    reply_.status = 0;
    if (worker_)
        return synchronous ? WaitForWorker() : true;
    forced_ = synchronous;
    lastGotReply_ = false;
    lastCancelled_ = false;
    const auto request = Prepare(forced_);
    if (!request)
        return !synchronous;
    StartWorker(*request);
    return synchronous ? WaitForWorker() : true;
}

bool CUpdateChecker::WaitForWorker() {
    // The window stays responsive: events flow while the worker runs, which itself ends at the
    // check's deadline. Without widgets (tests, tools) the wait has no window.
    platform::WaitCursor wait;
    std::unique_ptr<QProgressDialog> window;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        window = std::make_unique<QProgressDialog>(QStringLiteral("Checking for updates..."),
                                                   QStringLiteral("Cancel"), 0, 0);
        window->setObjectName(QStringLiteral("updateCheckWait"));
        window->setWindowTitle(QCoreApplication::applicationName());
        window->setWindowModality(Qt::ApplicationModal);
        window->setMinimumDuration(500);
        window->setValue(0); // starts the count towards showing it
        connect(window.get(), &QProgressDialog::canceled, this, &CUpdateChecker::Cancel);
    }
    QEventLoop loop;
    QTimer poll;
    // The worker may also be handed over by the queued end of a background check meanwhile.
    connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (!worker_ || worker_->isFinished())
            loop.quit();
    });
    poll.start(20);
    if (worker_ && !worker_->isFinished())
        loop.exec();
    window.reset();
    Finish();
    return reply_.status != 0;
}

void CUpdateChecker::Cancel() {
    if (!job_)
        return;
    lastCancelled_ = true;
    job_->abort.store(true);
}

std::optional<FetchRequest> CUpdateChecker::Prepare(bool forced) {
    started_ = env_.now();
    const auto last = ParseCheckDate(profile_.GetProfileString(kSection, kDateKey));
    if (!last) {
        // A first start, or a date nobody can read: start counting from today.
        profile_.WriteProfileString(kSection, kDateKey, FormatCheckDate(started_.date()));
        profile_.WriteProfileInt(kSection, kIntervalKey, kDefaultCheckInterval);
        return std::nullopt;
    }
    const int interval = profile_.GetProfileInt(kSection, kIntervalKey, kDefaultCheckInterval);
    if (!CheckIsDue(DaysSince(*last, started_), interval, forced))
        return std::nullopt;
    if (!env_.connected())
        return std::nullopt;
    FetchRequest request{profile_.GetProfileString(kSection, kServerKey, env_.defaultServer),
                         env_.productName, env_.version, env_.transferTimeoutMs, env_.checkDeadlineMs};
    if (!UpdateAddressUrl(request.server).isValid())
        return std::nullopt; // no server configured: no traffic to an unknown host
    return request;
}

void CUpdateChecker::StartWorker(const FetchRequest &request) {
    job_ = std::make_shared<Job>();
    job_->request = request;
    std::shared_ptr<Job> job = job_;
    worker_.reset(QThread::create([job] { job->Run(); }));
    const unsigned generation = ++generation_;
    connect(
        worker_.get(), &QThread::finished, this,
        [this, generation] {
            if (generation == generation_)
                Finish();
        },
        Qt::QueuedConnection);
    worker_->start();
}

void CUpdateChecker::Finish() {
    if (!worker_)
        return;
    worker_->wait();
    worker_.reset();
    const std::shared_ptr<Job> job = std::move(job_);
    const std::optional<QString> reply = job->Take();
    lastGotReply_ = reply.has_value() && !job->abort.load();
    if (!lastGotReply_)
        return;
    if (ParseReply(*reply, reply_) && receiver_)
        QCoreApplication::postEvent(receiver_,
                                    new QEvent(static_cast<QEvent::Type>(UpdateNoticeEventType())));
    profile_.WriteProfileString(kSection, kDateKey, FormatCheckDate(started_.date()));
    profile_.WriteProfileInt(kSection, kIntervalKey, reply_.nextcheckindays);
}

void CUpdateChecker::Shutdown(int timeoutMs) {
    if (!worker_)
        return;
    job_->abort.store(true);
    ++generation_; // a queued hand-over of this worker no longer applies
    if (!worker_->wait(QDeadlineTimer(timeoutMs))) {
        // Destroying a running thread would end the process; the worker is left to the exit.
        (void)worker_.release();
    }
    worker_.reset();
    job_.reset();
}

} // namespace lacewyn
