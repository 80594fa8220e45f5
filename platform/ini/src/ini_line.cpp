/*
 * Decides what a line is from its first non-space character and cuts out the name and value as
 * views into the caller's text, so a result must not outlive that line. Names are trimmed here but
 * keep their case; NamesEqual ignores it when comparing.
 */
#include "ini_line.h"

#include <algorithm>

namespace platform::ini {
namespace {

constexpr std::string_view kSpace = " \t\v\f\r";

// Folds ASCII letters only and ignores the locale; other bytes, such as those of UTF-8 letters,
// must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool NamesEqual(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

IniLine ClassifyLine(std::string_view line) {
    IniLine result;
    const std::string_view text = Trim(line);
    if (text.empty()) {
        result.kind = LineKind::Blank;
    } else if (text.front() == ';') {
        result.kind = LineKind::Comment;
    } else if (text.front() == '[') {
        const size_t close = text.find(']');
        // Without a "]" the line stays Other, so it neither opens a section nor ends the current
        // one.
        if (close != std::string_view::npos) {
            result.kind = LineKind::Section;
            result.name = Trim(text.substr(1, close - 1));
        }
    } else {
        const size_t equals = text.find('=');
        // With no "=" the count is npos, and substr then takes the whole text as the name.
        result.name = Trim(text.substr(0, equals));
        if (!result.name.empty()) {
            result.kind = LineKind::Key;
            if (equals != std::string_view::npos) {
                result.hasValue = true;
                const std::string_view after = text.substr(equals + 1);
                // Turns npos into the length when nothing follows the "=".
                const size_t start = std::min(after.find_first_not_of(kSpace), after.size());
                // Measured from the untrimmed line so that SetValue can cut there: 6 for "  k =
                // v".
                result.valueOffset = static_cast<size_t>(after.data() - line.data()) + start;
                result.value = Trim(after);
            }
        }
    }
    return result;
}

} // namespace platform::ini
