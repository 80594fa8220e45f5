#pragma once
// A converter library loaded for one operation and unloaded at its end.
#include <string>
#include <vector>

namespace imgxio {

class ConverterLibrary {
public:
    ConverterLibrary() = default;
    explicit ConverterLibrary(const std::string &path);
    // Loads `path` in place of whatever was loaded; false when it cannot be loaded.
    bool Load(const std::string &path);
    ConverterLibrary(const ConverterLibrary &) = delete;
    ConverterLibrary &operator=(const ConverterLibrary &) = delete;
    ~ConverterLibrary();

    bool Loaded() const { return handle_ != nullptr; }
    void *Handle() const { return handle_; }
    template <typename Fn> Fn Find(const char *name) const { return reinterpret_cast<Fn>(FindSymbol(name)); }
    void Unload();

private:
    void *FindSymbol(const char *name) const;
    void *handle_ = nullptr;
};

// Held for one call of the library's entry points: every converter library loaded while it lives
// stays loaded until it ends, so the converter list, the reader choice and the read map each
// library once, and none survives the call. Inner scopes leave the holding to the outermost.
class ConverterCallScope {
public:
    ConverterCallScope();
    ~ConverterCallScope();
    ConverterCallScope(const ConverterCallScope &) = delete;
    ConverterCallScope &operator=(const ConverterCallScope &) = delete;

private:
    std::vector<void *> held_;
    bool outermost_;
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
