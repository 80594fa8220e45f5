#pragma once
// Qt's JPEG decoder fills a cut-off file with grey and reports success; these tell a cut-off JPEG
// from a whole one by walking its markers to the end-of-image marker.
#include <QString>

#include <cstdint>
#include <span>

namespace lacewyn::input {

// False for JPEG data that ends before its end-of-image marker; true for whole JPEG data and for
// anything that is not JPEG at all (other readers judge that).
bool JpegDataComplete(std::span<const uint8_t> data);
// The same for a file; an unreadable file is left to the readers.
bool JpegFileComplete(const QString &path);
// Whether the file's last two bytes are the end-of-image marker, as in every whole JPEG without
// trailing data. A cut-off file ends so only when cut right after an embedded thumbnail.
bool JpegFileEndsWithEndMarker(const QString &path);

} // namespace lacewyn::input
