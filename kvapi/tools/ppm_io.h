#pragma once
// Binary PPM (P6, maxval 255) pictures as 24-bit work areas: PPM row 0 is work-area row 0.
#include <kvwa/work_area.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kvapi::tools {

// Null with *error set when the bytes are not a whole P6 picture of maxval 255.
KvWA2000::Ptr<KvWA2000::WA> ParsePpm(std::span<const uint8_t> bytes, std::string *error);
std::vector<uint8_t> SerializePpm(KvWA2000::WA &wa);

KvWA2000::Ptr<KvWA2000::WA> ReadPpm(const std::filesystem::path &path, std::string *error);
bool WritePpm(const std::filesystem::path &path, KvWA2000::WA &wa, std::string *error);

} // namespace kvapi::tools
