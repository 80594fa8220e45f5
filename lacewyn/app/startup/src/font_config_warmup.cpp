#include <lacewyn/startup/font_config_warmup.h>

#include <fontconfig/fontconfig.h>

namespace lacewyn {

// fontconfig sets its current configuration once, atomically; whoever asks for it afterwards,
// Qt's font database included, takes the one read here.
FontConfigWarmup::FontConfigWarmup() : read_(std::async(std::launch::async, [] { FcInit(); })) {}

FontConfigWarmup::~FontConfigWarmup() {
    if (read_.valid())
        read_.wait();
}

void FontConfigWarmup::Wait() {
    if (read_.valid())
        read_.get();
}

} // namespace lacewyn
