#pragma once
// A converter library as one operation uses it. Each library is loaded once and then stays loaded
// for the rest of the process: the converter list, the reader choice and the read itself each ask
// for it, and loading and unloading it for every one of them cost more than a picture's decode.
#include <string>

namespace imgxio {

class ConverterLibrary {
public:
    ConverterLibrary() = default;
    explicit ConverterLibrary(const std::string &path);
    // Uses `path` in place of whatever was used; false when it cannot be loaded.
    bool Load(const std::string &path);
    ConverterLibrary(const ConverterLibrary &) = delete;
    ConverterLibrary &operator=(const ConverterLibrary &) = delete;
    ~ConverterLibrary() = default;

    bool Loaded() const { return handle_ != nullptr; }
    void *Handle() const { return handle_; }
    template <typename Fn> Fn Find(const char *name) const { return reinterpret_cast<Fn>(FindSymbol(name)); }

private:
    void *FindSymbol(const char *name) const;
    void *handle_ = nullptr;
};

// Runs a converter call; anything it throws counts as a general conversion error.
template <typename Fn, typename... Args> int GuardedCall(Fn fn, Args... args) {
    try {
        return fn(args...);
    } catch (...) {
        return 15;
    }
}

template <typename Fn, typename... Args> void GuardedVoidCall(Fn fn, Args... args) {
    try {
        fn(args...);
    } catch (...) {
    }
}

} // namespace imgxio
