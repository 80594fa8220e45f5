/*
 * Polls on a timer and calls save_ once a full interval has passed since the start or the last
 * save; a save that falls due while enabled_ is false or busy_ is true waits for the first later
 * tick that finds neither in the way, since last_ does not move until then.
 */
#include <lacewyn/startup/autosave_timer.h>

#include <QApplication>

#include <chrono>

namespace lacewyn {

AutosaveTimer::AutosaveTimer(std::function<bool()> enabled, std::function<void()> save, Clock clock,
                             BusyCheck busy)
    : enabled_(std::move(enabled)), save_(std::move(save)), clock_(std::move(clock)), busy_(std::move(busy)) {
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void AutosaveTimer::Start(int pollMs) {
    last_ = clock_();
    timer_.start(pollMs);
}

bool AutosaveTimer::Tick() {
    if (!enabled_() || busy_())
        return false;
    const uint32_t now = clock_();
    // Unsigned subtraction survives the clock's wrap: last_ at 4294967000 and now at 704 still
    // give 1000 ms elapsed.
    if ((now - last_) / (kIntervalMinutes * 60000u) == 0)
        return false;
    last_ = now;
    save_();
    return true;
}

AutosaveTimer::Clock AutosaveTimer::SteadyClock() {
    return [] {
        const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    };
}

bool AutosaveTimer::UserIsBusy() {
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr ||
           QApplication::mouseButtons() != Qt::NoButton;
}

} // namespace lacewyn
