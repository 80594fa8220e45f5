#pragma once
// Windows bitmap files of 1-, 4-, 8- and 24-bit work areas, rows bottom-up as the format keeps
// them, each palette entry as blue, green, red, 0.
#include <kvwa/work_area.h>

#include <filesystem>

namespace depthtool {

bool WriteBmp(const std::filesystem::path &path, const KvWA2000::WA &wa);

} // namespace depthtool
