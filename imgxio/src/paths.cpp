#include "paths.h"

#include <QStandardPaths>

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

std::string UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/lacewyn";
}

std::string ShippedIniPath() {
    return LibraryFolder() + "/CONVERT.INI";
}
std::string UserIniPath() {
    return UserDataFolder() + "/CONVERT.INI";
}

std::string EffectiveIniPath() {
    struct stat st {};
    std::string user = UserIniPath();
    return ::stat(user.c_str(), &st) == 0 ? user : ShippedIniPath();
}

std::string ResolveConverterPath(const std::string &listed, const std::string &libraryFolder) {
    if (listed.empty() || listed.front() == '/')
        return listed;
    return libraryFolder + "/" + listed;
}

} // namespace imgxio
