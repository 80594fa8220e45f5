#pragma once
// The idle autosave: once a minute has passed since start-up or the last autosave, and the
// user is not inside a modal dialog, a popup or a mouse gesture, the named modified project
// is saved. A Qt timer stands in for the idle handler, which never runs in modal loops.
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace lacewyn {

class AutosaveTimer : public QObject {
public:
    // Milliseconds of a monotonic clock; may wrap, differences are taken modulo 2^32.
    using Clock = std::function<uint32_t()>;
    // Whether the user is busy: a modal dialog or popup is open or a mouse button is held.
    using BusyCheck = std::function<bool()>;

    // enabled reads the AUTOSAVE option; save runs the autosave.
    AutosaveTimer(std::function<bool()> enabled, std::function<void()> save, Clock clock = SteadyClock(),
                  BusyCheck busy = UserIsBusy);

    // Takes the clock's time as the last autosave and starts polling.
    void Start(int pollMs = 1000);
    void Stop() { timer_.stop(); }
    // One poll: answers whether it saved.
    bool Tick();

    uint32_t LastSave() const { return last_; }
    static constexpr int kIntervalMinutes = 1;

    static Clock SteadyClock();
    static bool UserIsBusy();

private:
    std::function<bool()> enabled_;
    std::function<void()> save_;
    Clock clock_;
    BusyCheck busy_;
    uint32_t last_ = 0;
    QTimer timer_;
};

} // namespace lacewyn
