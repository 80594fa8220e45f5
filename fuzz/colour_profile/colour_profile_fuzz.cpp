// A colour profile is a file from outside: any bytes as the display profile, alone and as the
// proofing target, either build no transform or one that translates a strip and a palette.
#include "../support/fuzz_folder.h"
#include "colour_profile.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace {

void TranslateThrough(kvblit::ColourProfile &profile) {
    if (!profile.HasTransform())
        return;
    QImage strip(4, 2, QImage::Format_RGB32);
    strip.fill(qRgb(200, 100, 50));
    QImage out(4, 2, QImage::Format_RGB32);
    profile.TranslateStrip(strip, 4, 2, out);
    std::vector<PALETTEENTRY> palette(16, PALETTEENTRY{10, 200, 30, 0});
    profile.TranslatePalette(palette);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const fuzz_support::FuzzFolder folder("colour_profile_fuzz");
    const std::string path = folder.Write("input.icc", data, size).string();
    kvblit::ColourProfile alone;
    alone.Set(path, "", size > 0 ? 1 << (data[0] % 4) : 4, 4);
    TranslateThrough(alone);
    kvblit::ColourProfile proof;
    proof.Set(path, path, 4, size > 1 ? 1 << (data[1] % 4) : 2);
    TranslateThrough(proof);
    return 0;
}
