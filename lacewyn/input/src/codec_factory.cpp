#include <lacewyn/input/codec_loader.h>

namespace {
// The imaging factory stands for Qt's image plug-ins being open to the codec routines.
bool &FactoryReady() {
    static bool ready = false;
    return ready;
}
} // namespace

bool IsCodecFactoryReady() {
    return FactoryReady();
}

bool CreateCodecFactory() {
    FactoryReady() = true;
    return true;
}

void ReleaseCodecFactory() {
    FactoryReady() = false;
}
