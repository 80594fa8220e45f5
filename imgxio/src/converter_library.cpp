#include "converter_library.h"

#include <platform/module/plugin_path.h>

#include <dlfcn.h>

namespace imgxio {

ConverterLibrary::ConverterLibrary(const std::string &path) {
    Load(path);
}

bool ConverterLibrary::Load(const std::string &path) {
    Unload();
    if (!path.empty())
        handle_ = platform::LoadPlugin(path);
    return handle_ != nullptr;
}

ConverterLibrary::~ConverterLibrary() {
    Unload();
}

void ConverterLibrary::Unload() {
    platform::FreeModule(handle_);
    handle_ = nullptr;
}

void *ConverterLibrary::FindSymbol(const char *name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

} // namespace imgxio
