#pragma once
// Last-write times as FILETIME values: 100-nanosecond ticks since 1601, from st_mtim.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Empty when the file cannot be opened for reading.
inline std::optional<uint64_t> FileTimeOf(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    const bool ok = fstat(fd, &info) == 0;
    close(fd);
    if (!ok)
        return std::nullopt;
    constexpr uint64_t kSecondsFrom1601 = 11644473600ull;
    return (static_cast<uint64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601) * 10000000ull +
           static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
}

} // namespace platform
