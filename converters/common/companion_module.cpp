#include "companion_module.h"

#include <platform/module/module.h>

#include <filesystem>

namespace converters {

namespace {
// An address inside the module this code is linked into, to find that module's folder.
void CompanionAnchor() {}
} // namespace

CompanionModule::CompanionModule(std::string fileName) : fileName_(std::move(fileName)) {}

CompanionModule::~CompanionModule() {
    platform::FreeModule(module_);
}

void *CompanionModule::Symbol(const char *name) {
    std::lock_guard lock(loading_);
    if (!tried_) {
        tried_ = true;
        const std::filesystem::path own = platform::ModuleFileName(
            platform::ModuleOfAddress(reinterpret_cast<const void *>(&CompanionAnchor)));
        if (!own.empty())
            module_ = platform::LoadModule((own.parent_path() / fileName_).string());
    }
    return module_ ? platform::ModuleSymbol(module_, name) : nullptr;
}

} // namespace converters
