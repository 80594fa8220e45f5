#pragma once
// "kvblit.ini" beside the library file: the "GDI+" keys, stored and answered only.
#include <filesystem>

namespace kvblit {

struct ModuleSettings {
    int gdiplusUse = 0;
    int gdiplusInitInsideModule = 0;
};

ModuleSettings ReadModuleSettings(const std::filesystem::path &iniFile);
// The folder of the file this library was loaded from.
std::filesystem::path ModuleFolder();
// Read once, on first need.
const ModuleSettings &LoadedModuleSettings();

} // namespace kvblit
