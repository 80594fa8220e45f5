#pragma once

#include "byte_source.h"

#include <optional>
#include <string>

namespace rdtif {

// The text listing every tag of every directory, lines ending in carriage return and line
// feed; nothing when the file has no TIFF header.
std::optional<std::string> buildTagListing(ByteSource &source, const std::string &fileTitle);

} // namespace rdtif
