#include "converter_library.h"

#include <platform/module/plugin_path.h>

#include <dlfcn.h>

namespace imgxio {
namespace {

// The libraries the current call holds on this thread; null outside a call.
thread_local std::vector<void *> *t_heldByCall = nullptr;

} // namespace

ConverterCallScope::ConverterCallScope() : outermost_(t_heldByCall == nullptr) {
    if (outermost_)
        t_heldByCall = &held_;
}

ConverterCallScope::~ConverterCallScope() {
    if (!outermost_)
        return;
    t_heldByCall = nullptr;
    for (void *handle : held_)
        platform::FreeModule(handle);
}

ConverterLibrary::ConverterLibrary(const std::string &path) {
    Load(path);
}

bool ConverterLibrary::Load(const std::string &path) {
    Unload();
    if (!path.empty())
        handle_ = platform::LoadPlugin(path);
    // A second reference for the call, so this library's unload leaves it mapped until the call ends.
    if (handle_ && t_heldByCall)
        if (void *again = platform::LoadPlugin(path))
            t_heldByCall->push_back(again);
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
