/*
 * Reads two integer keys from an ini file located through the library's own path, and keeps the
 * result for the whole process.
 */
#include "module_settings.h"

#include <platform/ini/ini_file.h>
#include <platform/module/module.h>

namespace kvblit {

ModuleSettings ReadModuleSettings(const std::filesystem::path &iniFile) {
    ModuleSettings s;
    s.gdiplusUse = platform::GetPrivateProfileInt("GDI+", "use", 0, iniFile);
    s.gdiplusInitInsideModule = platform::GetPrivateProfileInt("GDI+", "initinsidemodule", 0, iniFile);
    return s;
}

std::filesystem::path ModuleFolder() {
    // The address of a function in this library picks out its own file rather than the host
    // program's.
    const std::string file =
        platform::ModuleFileName(platform::ModuleOfAddress(reinterpret_cast<const void *>(&ModuleFolder)));
    // An empty folder leaves the ini path relative to the current directory.
    return file.empty() ? std::filesystem::path() : std::filesystem::path(file).parent_path();
}

const ModuleSettings &LoadedModuleSettings() {
    static const ModuleSettings settings = ReadModuleSettings(ModuleFolder() / "kvblit.ini");
    return settings;
}

} // namespace kvblit
