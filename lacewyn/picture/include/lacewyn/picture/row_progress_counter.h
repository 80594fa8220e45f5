#pragma once
// Progress per finished output row: a callback, the shared row counter and the cancelled flag in
// one object, so an operation never sees half of them.
#include <functional>
#include <utility>

namespace lacewyn {

class RowProgressCounter {
public:
    // Answers false to stop the work; gets the new counter value.
    using Callback = std::function<bool(int count)>;

    RowProgressCounter() = default;
    explicit RowProgressCounter(Callback callback, int startCount = 0)
        : callback_(std::move(callback)), count_(startCount) {}

    // Counts one finished row and asks the callback whether to go on; a stop sets the flag.
    bool RowDone() {
        ++count_;
        if (!callback_ || callback_(count_))
            return true;
        cancelled_ = true;
        return false;
    }
    int Count() const { return count_; }
    bool Cancelled() const { return cancelled_; }

private:
    Callback callback_;
    int count_ = 0;
    bool cancelled_ = false;
};

} // namespace lacewyn
