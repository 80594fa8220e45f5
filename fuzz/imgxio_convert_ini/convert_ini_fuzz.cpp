// CONVERT.INI is a file the user can change: any bytes as the converter list load only
// converters that lie in the program's folder, and never fail.
#include "../../imgxio/src/registry.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ConvertIniPlace {
    ~ConvertIniPlace() {
        std::error_code error;
        fs::remove_all(root, error);
    }
    fs::path root;
    fs::path folder; // stands for the program's folder: a few converters and nothing else
    fs::path ini;
};

// The converters are copied into a folder of their own and kept loaded for the process's life:
// the registry unloads each after use, and libFuzzer keeps the coverage counters of an
// instrumented module, which must not vanish under it.
std::unique_ptr<ConvertIniPlace> MakeConvertIniPlace() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error).parent_path();
    std::string dir = (fs::temp_directory_path(error) / "convert_ini_fuzzXXXXXX").string();
    if (!::mkdtemp(dir.data()))
        std::abort();
    auto place = std::make_unique<ConvertIniPlace>();
    place->root = dir;
    place->folder = place->root / "program";
    place->ini = place->root / "CONVERT.INI";
    fs::create_directory(place->folder);
    for (const char *name : {"cvbmp.so", "cvpnm.so", "cvtif.so"}) {
        fs::copy_file(exe / name, place->folder / name, error);
        if (error || !::dlopen((place->folder / name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            std::abort();
    }
    return place;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::unique_ptr<ConvertIniPlace> place = MakeConvertIniPlace();
    std::ofstream(place->ini, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    imgxio::Registry registry;
    registry.Load(place->ini.string(), place->folder.string(), "");
    const std::string inside = fs::weakly_canonical(place->folder).string() + '/';
    for (const imgxio::ConverterEntry &entry : registry.Converters())
        if (!fs::weakly_canonical(entry.path).string().starts_with(inside))
            std::abort();
    return 0;
}
