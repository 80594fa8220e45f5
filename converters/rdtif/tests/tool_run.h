#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rdtif::test {

// Runs a shell command; its standard output, or nothing with `ok` false when it fails.
std::string run(const std::string &command, bool *ok = nullptr);
bool haveTool(const char *name);
std::vector<uint8_t> readFile(const std::filesystem::path &path);

// A fresh folder for one test's files, removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace rdtif::test
