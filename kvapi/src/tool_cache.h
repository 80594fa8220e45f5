#pragma once
// The registration cache file: little-endian fields without padding, version 769.
#include "registry_records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvapi {

// Empty for anything but a complete, consistent cache: every count must fit the bytes left,
// parameter records must lie inside the tool's private data. Names are force-terminated.
std::optional<RegistryData> ParseToolCache(std::span<const uint8_t> bytes);
std::vector<uint8_t> SerializeToolCache(const RegistryData &data);

} // namespace kvapi
