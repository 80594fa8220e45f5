// A colour profile is a file from outside: any bytes as the display profile, alone and as the
// proofing target, either build no transform or one that translates a strip and a palette.
#include "colour_profile.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One file for the process, rewritten for every input.
struct ColourProfileFile {
    ~ColourProfileFile() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    fs::path file;
};

std::unique_ptr<ColourProfileFile> MakeColourProfileFile() {
    std::error_code error;
    std::string dir = (fs::temp_directory_path(error) / "colour_profile_fuzzXXXXXX").string();
    if (error || !::mkdtemp(dir.data()))
        std::abort();
    auto place = std::make_unique<ColourProfileFile>();
    place->folder = dir;
    place->file = place->folder / "input.icc";
    return place;
}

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
    static const std::unique_ptr<ColourProfileFile> place = MakeColourProfileFile();
    std::ofstream(place->file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const std::string path = place->file.string();
    kvblit::ColourProfile alone;
    alone.Set(path, "", size > 0 ? 1 << (data[0] % 4) : 4, 4);
    TranslateThrough(alone);
    kvblit::ColourProfile proof;
    proof.Set(path, path, 4, size > 1 ? 1 << (data[1] % 4) : 2);
    TranslateThrough(proof);
    return 0;
}
