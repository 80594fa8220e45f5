#pragma once
// Header segments of a baseline JFIF stream.
#include "geometry.h"
#include "tables.h"

#include "pelcodo/ostream.h"

#include <array>
#include <string_view>
#include <vector>

namespace Pelcodo::detail {

// Our own COM text; the segment length is fixed at 75.
inline constexpr std::string_view kBanner =
    "Pelcodo baseline JPEG encoder of Lacewyn, the cross-stitch chart designer";
static_assert(kBanner.size() == 73);

void WriteStartOfImage(OStream &out);
void WriteJfifSegment(OStream &out, int densityUnit, short xDensity, short yDensity);
void WriteComment(OStream &out);
void WriteQuantTables(OStream &out, const std::array<QuantTable, 2> &tables, bool oneSegment);
void WriteFrameHeader(OStream &out, int width, int height, const std::vector<Component> &components);
void WriteHuffmanTable(OStream &out, const HuffmanTable &table, int tableClass, int id);
void WriteScanHeader(OStream &out, const std::vector<Component> &components);
void WriteEndOfImage(OStream &out);

} // namespace Pelcodo::detail
