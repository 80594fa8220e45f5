#include <lacewyn/shellutil/side_module.h>

#include <QtGlobal>

#include <dlfcn.h>
#include <filesystem>

namespace lacewyn {

SideModule::SideModule(std::string fileName) : fileName_(std::move(fileName)) {}

SideModule::~SideModule() = default;

std::string SideModule::Path() const {
    // The folder of the program (or test program) this code is linked into.
    static const int anchor = 0;
    const std::filesystem::path self = platform::ModuleFileName(platform::ModuleOfAddress(&anchor));
    return (self.parent_path() / fileName_).string();
}

bool SideModule::IsLoaded() const {
    return module_ != nullptr;
}

void *SideModule::Symbol(const char *name) {
    std::call_once(loaded_, [this] {
        const std::string path = Path();
        // The module's libraries keep process-wide state (Qt's network statics): never unloaded.
        module_.reset(platform::LoadModule(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
        if (!module_) {
            const char *error = dlerror();
            qWarning("%s could not be loaded: %s", path.c_str(), error ? error : "unknown error");
        }
    });
    if (!module_)
        return nullptr;
    void *symbol = platform::ModuleSymbol(module_.get(), name);
    if (!symbol)
        qWarning("%s has no function %s", fileName_.c_str(), name);
    return symbol;
}

} // namespace lacewyn
