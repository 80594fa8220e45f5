#pragma once
// What the fuzz targets over the converters share: the converters kept loaded, a registry over
// them, and a sink that takes any picture of a modest size and keeps nothing.
#include "../../imgxio/src/registry.h"
#include "fuzz_folder.h"

#include <imgxio/imgxio.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace converter_fuzzing {

// Every Qt-based converter and the TIFF one.
inline constexpr const char *kFuzzedConverters[] = {"cvpng.so", "cvjpg.so",  "cvbmp.so", "cvgif.so",
                                                    "cvpnm.so", "cvwebp.so", "cvtif.so"};

inline std::string FuzzerFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// Loads the named converters beside the fuzzer for the process's life: the registry unloads a
// converter after each use, and libFuzzer keeps the coverage counters of an instrumented module,
// which must not vanish under it.
template <typename Names> bool KeepConvertersLoaded(const Names &names) {
    const std::string folder = FuzzerFolder();
    for (const char *name : names)
        if (!::dlopen((folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            return false;
    return true;
}

// Keeps kFuzzedConverters loaded, lists them in a CONVERT.INI that is gone again once read, and
// silences the error reports.
inline bool UseKeptConverters() {
    if (!KeepConvertersLoaded(kFuzzedConverters))
        return false;
    std::string ini = "[Converters]\n";
    int key = 0;
    for (const char *name : kFuzzedConverters)
        ini += std::to_string(key++) + "=" + name + "\n";
    const fuzz_support::FuzzFolder folder("converter_fuzz");
    const std::string path = folder.Write("CONVERT.INI", ini.data(), ini.size()).string();
    imgxio::LoadRegistryFrom(path, FuzzerFolder(), path);
    ImExp_SetErrorReporter([](QWidget *, int, const std::string &) {});
    return true;
}

class LimitedNullSink : public CAbstractReadWA {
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

} // namespace converter_fuzzing
