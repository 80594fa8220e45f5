#pragma once
// One job at a time on a thread of its own, so the caller can prepare the next while it runs.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace lacewyn::publish {

class BackgroundJob {
public:
    BackgroundJob();
    // Lets a running job end, then ends the thread; a failure nobody waited for is dropped.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // Waits for the previous job (rethrowing its failure, the new job then not started) and starts job.
    void Start(std::function<void()> job);
    // Waits until no job runs; rethrows what the last job threw.
    void Wait();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_; // set while a job waits or runs
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_; // last: started once the members above are ready
};

} // namespace lacewyn::publish
