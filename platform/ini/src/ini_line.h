#pragma once
// What one line of an INI file is, read from its text without its line ending.
#include <string_view>

namespace platform::ini {

enum class LineKind { Blank, Comment, Section, Key, Other };

struct IniLine {
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key name, trimmed
    bool hasValue = false; // a key line with "="
    std::string_view value;
    size_t valueOffset = 0; // where the value's text starts in the line, after the spaces
};

std::string_view Trim(std::string_view text);
bool NamesEqual(std::string_view a, std::string_view b);
IniLine ClassifyLine(std::string_view line);

} // namespace platform::ini
