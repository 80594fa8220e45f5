#pragma once
// A work area inside an archive: width, height and type (-1 each for none), the palette of an
// 8-bit image, then every row as one chunk of a single zlib stream that is flushed per row and
// never finished.
#include <platform/archive/archive.h>

#include <kvwa/kvwa.h>

namespace lacewyn {

using WAPtr = KvWA2000::Ptr<KvWA2000::WA>;

// Limits a stored work area must keep to be read.
inline constexpr int kMaxWorkAreaSide = 65535;
inline constexpr int64_t kMaxWorkAreaPixels = int64_t(1) << 28;

void WriteWorkArea(Archive &archive, const KvWA2000::ReadWA *workArea);
// Null for the stored "no work area". Throws ArchiveException on anything malformed. An image
// without a palette is made in bands of bandRows rows.
WAPtr ReadWorkArea(Archive &archive, KvWA2000::BandRows bandRows = {256});
// The uncompressed form of the oldest projects: the same header, then the rows as they are.
WAPtr ReadWorkAreaRaw(Archive &archive);

} // namespace lacewyn
