#include "paths.h"

#include <platform/folders/user_folders.h>
#include <platform/module/plugin_path.h>

#include <dlfcn.h>
#include <sys/stat.h>

namespace imgxio {

static std::string FolderOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string LibraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return ".";
    return FolderOf(info.dli_fname);
}

std::string ShippedIniPath() {
    return LibraryFolder() + "/CONVERT.INI";
}
std::string UserIniPath() {
    const QString folder = platform::UserDataFolder();
    return folder.isEmpty() ? std::string() : folder.toStdString() + "/CONVERT.INI";
}

std::string EffectiveIniPath() {
    struct stat st {};
    std::string user = UserIniPath();
    return !user.empty() && ::stat(user.c_str(), &st) == 0 ? user : ShippedIniPath();
}

std::string ResolveConverterPath(const std::string &listed, const std::string &libraryFolder) {
    return platform::ResolvePluginPath(listed, platform::PluginFoldersBeside(libraryFolder));
}

} // namespace imgxio
