#pragma once
// A folder of a fuzz target's own in the temporary folder, for the process's life.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz_support {

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string &prefix) {
        std::error_code error;
        std::string dir = (std::filesystem::temp_directory_path(error) / (prefix + "XXXXXX")).string();
        if (error || !::mkdtemp(dir.data()))
            std::abort();
        path_ = dir;
    }
    ~FuzzFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    FuzzFolder(const FuzzFolder &) = delete;
    FuzzFolder &operator=(const FuzzFolder &) = delete;

    const std::filesystem::path &Path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

    // Replaces the file name with data; answers its path.
    std::filesystem::path Write(const std::string &name, const void *data, size_t size) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(static_cast<const char *>(data), static_cast<std::streamsize>(size));
        return file;
    }

private:
    std::filesystem::path path_;
};

} // namespace fuzz_support
