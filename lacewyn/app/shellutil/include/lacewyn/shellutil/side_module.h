#pragma once
// A module that lies beside the program and is loaded at its feature's first use, so that the
// start does not map the libraries only that feature needs (the update check's network, the TIFF
// tag reader). Loading is thread-safe; the module then stays for the process's lifetime.
#include <platform/module/module.h>

#include <memory>
#include <mutex>
#include <string>

namespace lacewyn {

class SideModule {
public:
    // fileName is the module's file name in the program's folder ("lacewyn_tiff_tags.so").
    explicit SideModule(std::string fileName);
    ~SideModule();
    SideModule(const SideModule &) = delete;
    SideModule &operator=(const SideModule &) = delete;

    // The function the module exports as name, loading the module on the first call; null after
    // a warning naming the module and the loader's error when it or the name is missing.
    template <typename Function> Function *Get(const char *name) {
        return reinterpret_cast<Function *>(Symbol(name));
    }
    // Whether the module is loaded (after a successful Get).
    bool IsLoaded() const;
    // The module's path beside the program.
    std::string Path() const;

private:
    void *Symbol(const char *name);

    struct Closer {
        void operator()(void *module) const { platform::FreeModule(module); }
    };

    const std::string fileName_;
    std::once_flag loaded_;
    std::unique_ptr<void, Closer> module_;
};

} // namespace lacewyn
