/*
 * Runs jobs on one thread that lives as long as the object. A set job_ means busy: Start fills it,
 * Run clears it after storing the outcome in failure_, and both happen under mutex_. One condition
 * variable serves both directions, so each wait checks its own condition.
 */
#include "background_job.h"

#include <utility>

namespace lacewyn::publish {

BackgroundJob::BackgroundJob() : thread_([this] { Run(); }) {}

BackgroundJob::~BackgroundJob() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !job_; });
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundJob::Start(std::function<void()> job) {
    Wait();
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
    }
    changed_.notify_all();
}

void BackgroundJob::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !job_; });
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BackgroundJob::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ || stopping_; });
        if (!job_)
            return;
        // The job runs unlocked; job_ stays set meanwhile, which keeps Start, Wait and the
        // destructor waiting.
        lock.unlock();
        std::exception_ptr failure;
        try {
            job_();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        job_ = nullptr;
        changed_.notify_all();
    }
}

} // namespace lacewyn::publish
