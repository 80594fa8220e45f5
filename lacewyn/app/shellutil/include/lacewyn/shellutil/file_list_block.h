#pragma once
// A file list as one block: a 32-bit count, then per path a 32-bit value and the path in 260
// UTF-16 units (zero-filled, always terminated), all little-endian.
#include <QStringList>

#include <cstdint>
#include <vector>

namespace lacewyn {

inline constexpr size_t kFileListPathUnits = 260;
inline constexpr size_t kFileListEntryBytes = 4 + kFileListPathUnits * 2;

// Empty for an empty list. A longer path is cut, never inside a surrogate pair.
std::vector<uint8_t> MakeFileListBlock(const QStringList &paths, int32_t value);

} // namespace lacewyn
