#include "converter_library.h"

#include <platform/module/plugin_path.h>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace imgxio {

namespace {

// The converter libraries this process has loaded, by path. They are never unloaded: a converter
// may have loaded Qt's image modules beside it, whose destructors must not run after the
// application object is gone; the dynamic loader runs them at exit, as for linked libraries.
class LoadedConverters {
public:
    static LoadedConverters &Instance() {
        static auto *const loaded = new LoadedConverters;
        return *loaded;
    }

    void *Get(const std::string &path) {
        const std::lock_guard lock(mutex_);
        if (const auto found = handles_.find(path); found != handles_.end())
            return found->second;
        void *const handle = platform::LoadPlugin(path);
        if (handle)
            handles_.emplace(path, handle);
        return handle;
    }

private:
    std::mutex mutex_;
    std::map<std::string, void *> handles_;
};

} // namespace

ConverterLibrary::ConverterLibrary(const std::string &path) {
    Load(path);
}

bool ConverterLibrary::Load(const std::string &path) {
    handle_ = path.empty() ? nullptr : LoadedConverters::Instance().Get(path);
    return handle_ != nullptr;
}

void *ConverterLibrary::FindSymbol(const char *name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

} // namespace imgxio
