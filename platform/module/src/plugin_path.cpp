/*
 * Decides which listed plug-in files may load and logs the outcome. ResolvePluginPath turns a
 * listed name into a path and tests its resolved form against both folders; LoadPlugin does no
 * such test, so callers must resolve first and pass on only a path that is not empty.
 */
#include <platform/module/plugin_path.h>

#include <platform/folders/user_folders.h>

#include <QLoggingCategory>

#include <filesystem>
#include <mutex>
#include <set>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcPluginModules, "lacewyn.plugins", QtInfoMsg)

bool LiesInside(const std::filesystem::path &file, const std::string &folder) {
    // A missing per-user folder must match nothing.
    if (folder.empty())
        return false;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error || base.empty())
        return false;
    // The closing slash keeps /opt/app from also admitting /opt/app2/x.so. The root already ends
    // in one, and a second would match no file.
    const std::string prefix = base.string() == "/" ? "/" : base.string() + '/';
    return file.string().starts_with(prefix);
}

} // namespace

PluginFolders PluginFoldersBeside(const std::string &programFolder) {
    return {programFolder, UserPluginFolder().toStdString()};
}

std::string ResolvePluginPath(const std::string &listed, const PluginFolders &folders) {
    if (listed.empty())
        return {};
    const std::string path = listed.front() == '/' ? listed : folders.program + '/' + listed;
    std::error_code error;
    // Follows links and removes dot-dot parts, so neither can lead out of a folder unnoticed; the
    // file need not exist.
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (!error && (LiesInside(real, folders.program) || LiesInside(real, folders.user)))
        return path;
    qCWarning(lcPluginModules, "plug-in %s is outside the program's folder and %s; not loaded", path.c_str(),
              folders.user.empty() ? "there is no per-user plug-in folder" : folders.user.c_str());
    return {};
}

Module LoadPlugin(const std::string &path) {
    Module module = LoadModule(path);
    if (module) {
        static std::mutex mutex;
        static std::set<std::string> logged;
        // The lock guards the shared set, whose insert succeeds only for a path not logged before.
        const std::lock_guard lock(mutex);
        if (logged.insert(path).second)
            qCInfo(lcPluginModules, "loaded plug-in %s", path.c_str());
    }
    return module;
}

} // namespace platform
