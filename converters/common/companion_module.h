#pragma once
// A module kept beside this one and loaded on first use: the module the converter list loads to
// describe a converter stays free of the large libraries its reading or its windows need.
#include <mutex>
#include <string>

namespace converters {

class CompanionModule {
public:
    // `fileName` is looked up in the folder of the module this code is linked into.
    explicit CompanionModule(std::string fileName);
    CompanionModule(const CompanionModule &) = delete;
    CompanionModule &operator=(const CompanionModule &) = delete;
    ~CompanionModule();

    // The companion's entry point `name`, loading it first; null when it cannot be loaded or
    // lacks the entry point.
    template <typename Fn> Fn Find(const char *name) { return reinterpret_cast<Fn>(Symbol(name)); }

private:
    void *Symbol(const char *name);
    std::string fileName_;
    std::mutex loading_;
    void *module_ = nullptr;
    bool tried_ = false;
};

} // namespace converters
