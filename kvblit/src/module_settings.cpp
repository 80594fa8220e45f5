#include "module_settings.h"

#include <dlfcn.h>
#include <platform/ini/ini_file.h>

namespace kvblit {

ModuleSettings ReadModuleSettings(const std::filesystem::path &iniFile) {
    ModuleSettings s;
    s.gdiplusUse = platform::GetPrivateProfileInt("GDI+", "use", 0, iniFile);
    s.gdiplusInitInsideModule = platform::GetPrivateProfileInt("GDI+", "initinsidemodule", 0, iniFile);
    return s;
}

std::filesystem::path ModuleFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&ModuleFolder), &info) || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

const ModuleSettings &LoadedModuleSettings() {
    static const ModuleSettings settings = ReadModuleSettings(ModuleFolder() / "kvblit.ini");
    return settings;
}

} // namespace kvblit
