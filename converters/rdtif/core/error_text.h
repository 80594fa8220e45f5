#pragma once

#include <cstdint>
#include <string>

namespace rdtif {

// The message of one of the reader's codes: its text (with the tag and value filled in for
// codes 26 and 27), "\r", then the file title; at most `capacity` - 1 characters.
std::string errorText(int code, uint16_t tag, uint32_t value, const char *fileTitle, size_t capacity = 260);

} // namespace rdtif
