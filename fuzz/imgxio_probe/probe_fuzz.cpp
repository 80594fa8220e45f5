// File contents come from outside: every Qt-based reader probes them, and the chosen reader's
// picture goes through imgxio's checks and row conversion into a sink.
#include "memory_stream.h"

#include "../../imgxio/src/read_pipeline.h"
#include "../../imgxio/src/reader_choice.h"
#include "../../imgxio/src/registry.h"

#include <imgxio/imgxio.h>

#include <cstddef>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class NullSink : public CAbstractReadWA {
public:
    int SetSize(int, int, int width, int height) override {
        // Large pictures only cost time; the checks before SetSize have run by now.
        return int64_t(width) * height > 4'000'000 ? 1 : 0;
    }
    int SetFormat(int, int, int) override { return 0; }
    int SetPalette(int, int, const uint8_t *, int) override { return 0; }
    int SetResolution(int, int, int, int) override { return 0; }
    int PutRow(int, int, int, const uint8_t *data) override { return data[0] == 0x5A; }
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }
};

std::string ExeFolder() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.find_last_of('/'));
}

// Every Qt-based converter and the TIFF one. They stay loaded for the process's life: the
// registry unloads a converter after each use, and libFuzzer keeps the coverage counters of an
// instrumented module, which must not vanish under it.
constexpr const char *kProbeConverters[] = {"cvpng.so", "cvjpg.so",  "cvbmp.so", "cvgif.so",
                                            "cvpnm.so", "cvwebp.so", "cvtif.so"};

bool Setup() {
    const std::string folder = ExeFolder();
    std::string ini = "[Converters]\n";
    int key = 0;
    for (const char *name : kProbeConverters) {
        if (!::dlopen((folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            return false;
        ini += std::to_string(key++) + "=" + name + "\n";
    }
    std::error_code error;
    std::string dir = (std::filesystem::temp_directory_path(error) / "imgxio_fuzzXXXXXX").string();
    if (error || !::mkdtemp(dir.data()))
        return false;
    const std::string path = dir + "/CONVERT.INI";
    std::ofstream(path) << ini;
    imgxio::LoadRegistryFrom(path, folder, path);
    std::filesystem::remove_all(dir, error);
    ImExp_SetErrorReporter([](QWidget *, int, const std::string &) {});
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = Setup();
    if (!ready)
        return 0;
    imgxio::test::MemoryStream stream(std::vector<uint8_t>(data, data + size));
    imgxio::Registry &registry = imgxio::TheRegistry();
    int index = imgxio::ChooseReader(registry, stream, std::string("input"), -1);
    if (index < 0)
        return 0;
    NullSink sink;
    imgxio::ReadIntoSink(registry, index, stream, "input", &sink, nullptr, kImExpAllFormats, nullptr, nullptr,
                         0);
    return 0;
}
