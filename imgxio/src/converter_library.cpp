#include "converter_library.h"

#include <dlfcn.h>

namespace imgxio {

ConverterLibrary::ConverterLibrary(const std::string &path) {
    Load(path);
}

bool ConverterLibrary::Load(const std::string &path) {
    Unload();
    if (!path.empty())
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

ConverterLibrary::~ConverterLibrary() {
    Unload();
}

void ConverterLibrary::Unload() {
    if (handle_)
        ::dlclose(handle_);
    handle_ = nullptr;
}

void *ConverterLibrary::FindSymbol(const char *name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

} // namespace imgxio
