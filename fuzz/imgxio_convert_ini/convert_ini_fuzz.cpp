// CONVERT.INI is a file the user can change: any bytes as the converter list load only
// converters that lie in the program's folder, and never fail.
#include "../../imgxio/src/registry.h"
#include "../support/fuzz_folder.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The program's folder stands here for a folder holding a few converters and nothing else. They
// are kept loaded for the process's life: the registry unloads each after use, and libFuzzer
// keeps the coverage counters of an instrumented module, which must not vanish under it.
fs::path MakeConvertIniProgramFolder(const fuzz_support::FuzzFolder &folder) {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path program = folder / "program";
    fs::create_directory(program, error);
    for (const char *name : {"cvbmp.so", "cvpnm.so", "cvtif.so"}) {
        fs::copy_file(exe / name, program / name, error);
        if (error || !::dlopen((program / name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            std::abort();
    }
    return fs::weakly_canonical(program);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const fuzz_support::FuzzFolder folder("convert_ini_fuzz");
    static const fs::path program = MakeConvertIniProgramFolder(folder);
    const fs::path ini = folder.Write("CONVERT.INI", data, size);
    imgxio::Registry registry;
    registry.Load(ini.string(), program.string(), "");
    const std::string inside = program.string() + '/';
    for (const imgxio::ConverterEntry &entry : registry.Converters())
        if (!fs::weakly_canonical(entry.path).string().starts_with(inside))
            std::abort();
    return 0;
}
