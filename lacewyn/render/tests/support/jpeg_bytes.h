#pragma once
// Hand-written JPEG segments that tests compare our streams with.
#include <string>
#include <string_view>

namespace render_test {

// Bytes from a hex text; blanks are ignored.
std::string Hex(std::string_view text);

// The standard Huffman tables of T.81 Annex K as DHT segments.
extern const std::string_view kDhtDc0, kDhtDc1, kDhtAc0, kDhtAc1;
// The quality-75 tables in zigzag order, each with its table byte in front.
extern const std::string_view kDqtLuminance75, kDqtChrominance75;

} // namespace render_test
