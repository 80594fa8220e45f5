/*
 * Builds the paths of CONVERT.INI and of converters from the library's own folder and the user's
 * data folder. The choice between the two INI files is made anew at each call, so a user file
 * created later is found the next time.
 */
#include "paths.h"

#include <platform/folders/user_folders.h>
#include <platform/module/module.h>
#include <platform/module/plugin_path.h>

#include <sys/stat.h>

namespace imgxio {

static std::string FolderOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string LibraryFolder() {
    // The address of a function in this library leads to the library's file, not to the host
    // program's.
    const std::string file =
        platform::ModuleFileName(platform::ModuleOfAddress(reinterpret_cast<const void *>(&LibraryFolder)));
    return file.empty() ? std::string(".") : FolderOf(file);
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
