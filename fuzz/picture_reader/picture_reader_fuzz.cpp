// The program's picture reader takes any file the user opens: the first byte chooses the name's
// extension, the rest is the file, read through the codec loader, Qt's plain formats and the
// converters as the program reads it.
#include "../support/converter_fuzzing.h"
#include "../support/fuzz_folder.h"

#include <lacewyn/input/picture_files.h>

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The program's registry reads the shipped CONVERT.INI beside the fuzzer: these converters.
constexpr const char *kShippedConverters[] = {"rdtif.so", "cvpng.so",  "cvjpg.so", "cvbmp.so",
                                              "cvgif.so", "cvwebp.so", "cvpnm.so", "cvtif.so"};
constexpr const char *kPictureExtensions[] = {".bmp", ".png", ".jpg",  ".gif",
                                              ".tif", ".ppm", ".webp", ".dat"};

bool SetUpPictureReader() {
    static int argc = 1;
    static char name[] = "fuzz_picture_reader";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    ImExp_SetErrorReporter([](QWidget *, int, const std::string &) {});
    return converter_fuzzing::KeepConvertersLoaded(kShippedConverters);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = SetUpPictureReader();
    static const fuzz_support::FuzzFolder folder("picture_reader_fuzz");
    if (!ready || size == 0)
        return 0;
    const auto file =
        folder.Write(std::string("input") + kPictureExtensions[data[0] % 8], data + 1, size - 1);
    converter_fuzzing::LimitedNullSink sink;
    ReadImageFile(&sink, nullptr, QString::fromStdString(file.string()), kImExpAllFormats, nullptr, nullptr,
                  0);
    std::filesystem::remove(file);
    return 0;
}
