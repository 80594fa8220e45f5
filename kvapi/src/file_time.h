#pragma once
// Last-write times as the registry compares them: 100-nanosecond ticks since 1601.
#include <cstdint>
#include <optional>
#include <string>

namespace kvapi {

// Empty when the file cannot be opened for reading.
std::optional<uint64_t> FileTimeOf(const std::string &path);

} // namespace kvapi
