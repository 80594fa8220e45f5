// The program's picture reader takes any file the user opens: the first byte chooses the name's
// extension, the rest is the file, read through the codec loader, Qt's plain formats and the
// converters as the program reads it.
#include "../support/converter_fuzzing.h"

#include <lacewyn/input/picture_files.h>

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct PictureReaderPlace {
    ~PictureReaderPlace() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
};

std::unique_ptr<PictureReaderPlace> MakePictureReaderPlace() {
    static int argc = 1;
    static char name[] = "fuzz_picture_reader";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // The program's registry reads the shipped CONVERT.INI beside the fuzzer: these converters.
    constexpr const char *kShipped[] = {"rdtif.so", "cvpng.so",  "cvjpg.so", "cvbmp.so",
                                        "cvgif.so", "cvwebp.so", "cvpnm.so", "cvtif.so"};
    if (!converter_fuzzing::KeepConvertersLoaded(kShipped))
        std::abort();
    ImExp_SetErrorReporter([](QWidget *, int, const std::string &) {});
    std::error_code error;
    std::string dir = (fs::temp_directory_path(error) / "picture_readerXXXXXX").string();
    if (error || !::mkdtemp(dir.data()))
        std::abort();
    auto place = std::make_unique<PictureReaderPlace>();
    place->folder = dir;
    return place;
}

constexpr const char *kPictureExtensions[] = {".bmp", ".png", ".jpg",  ".gif",
                                              ".tif", ".ppm", ".webp", ".dat"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::unique_ptr<PictureReaderPlace> place = MakePictureReaderPlace();
    if (size == 0)
        return 0;
    const fs::path file = place->folder / (std::string("input") + kPictureExtensions[data[0] % 8]);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data + 1), static_cast<std::streamsize>(size - 1));
    converter_fuzzing::LimitedNullSink sink;
    ReadImageFile(&sink, nullptr, QString::fromStdString(file.string()), kImExpAllFormats, nullptr, nullptr,
                  0);
    fs::remove(file);
    return 0;
}
