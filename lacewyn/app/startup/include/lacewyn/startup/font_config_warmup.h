#pragma once
// Reading the system's font configuration is a good part of the start, and the first font the
// program asks for waits for it. A second thread reads it while the application object, the
// settings and the resources are set up; the first font use waits for that thread instead.
#include <future>

namespace lacewyn {

class FontConfigWarmup {
public:
    FontConfigWarmup();
    // Waits for the thread.
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup &) = delete;
    FontConfigWarmup &operator=(const FontConfigWarmup &) = delete;

    // Returns once the configuration is read (at once after the first call); rethrows what the
    // thread threw.
    void Wait();

private:
    std::future<void> read_;
};

} // namespace lacewyn
