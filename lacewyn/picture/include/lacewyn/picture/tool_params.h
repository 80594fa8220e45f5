#pragma once
// A tool's own parameters given as text: a parameter string read against a format string such as
// "%d,%d,%d,%d", value by value.
#include <cstdint>
#include <optional>
#include <string_view>

struct KV_SITE;
struct KV_TOOL;

namespace lacewyn {

enum class ToolParamKind { Integer, Text, Colour, Point, Rect };

struct ToolParamValue {
    ToolParamKind kind = ToolParamKind::Integer;
    std::string_view text;   // the value as written, outer brackets dropped
    int32_t numbers[4] = {}; // integer; colour R | G << 8 | B << 16; point x, y; rectangle
};

// Reads one value per conversion of the format ("%d", "%s", "%c", "%p", "%r"). A value in round,
// square or curly brackets runs to its matching closer, nesting over all three kinds.
class ToolParamReader {
public:
    ToolParamReader(std::string_view params, std::string_view format) : m_params(params), m_format(format) {}
    // The next value; none when either string is exhausted or a conversion is unknown or fails.
    std::optional<ToolParamValue> Next();

private:
    std::optional<std::string_view> NextConversion();
    std::optional<std::string_view> NextValue();

    std::string_view m_params;
    std::string_view m_format;
};

// Sets the values as the tool's parameters 0, 1, 2 and so on; answers 0 or the first error a
// setting gave.
int SetToolParameters(KV_SITE *site, KV_TOOL *tool, std::string_view params, std::string_view format);

} // namespace lacewyn
