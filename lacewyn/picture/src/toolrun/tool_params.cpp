/*
 * Splits a tool's parameter string by a format string and passes the values to the tool.
 * ToolParamReader walks both strings together, taking one conversion and one value per step and
 * cutting what it has used off the front of each. SetToolParameters turns each step into one host
 * call, numbering the parameters from 0. Values are views into the caller's string, so that string
 * must outlive them.
 */
#include <lacewyn/picture/tool_params.h>

#include <kvapi.h>

#include <charconv>
#include <string>

namespace lacewyn {

namespace {

bool IsToolParamSeparator(char c) {
    return c == '\t' || c == ' ' || c == ',';
}

bool IsToolParamBlank(char c) {
    return c == '\t' || c == ' ';
}

// Up to `count` integers separated by commas or blanks; false when one is missing.
bool ReadToolParamIntegers(std::string_view text, int32_t *out, int count) {
    const char *p = text.data(), *end = text.data() + text.size();
    for (int i = 0; i < count; ++i) {
        // from_chars accepts neither leading blanks nor a plus sign, so both are skipped here.
        // "10, +20" reads as 10 and 20.
        while (p < end && (IsToolParamSeparator(*p) || *p == '+'))
            ++p;
        // A number too large for 32 bits fails just as a missing one does.
        const auto [next, error] = std::from_chars(p, end, out[i]);
        if (error != std::errc())
            return false;
        p = next;
    }
    return true;
}

// Position just past the closer matching the opener at text[0], nesting over (), [] and {};
// npos when it has none.
size_t MatchingCloser(std::string_view text) {
    // For "(1,(2,3)),4" the depth returns to 0 at index 8, so the answer is 9.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

} // namespace

// Text before the percent sign is skipped. A conversion runs up to the next separator, so "%d,%r"
// yields "%d" and then "%r", while "%d%r" stays one piece that Next rejects.
std::optional<std::string_view> ToolParamReader::NextConversion() {
    const size_t percent = m_format.find('%');
    if (percent == std::string_view::npos)
        return std::nullopt;
    size_t end = percent;
    while (end < m_format.size() && !IsToolParamSeparator(m_format[end]))
        ++end;
    const std::string_view conversion = m_format.substr(percent, end - percent);
    m_format.remove_prefix(end);
    return conversion;
}

// Brackets let a value hold commas: "(1,2,3),7" yields "1,2,3" and leaves "7". An empty place
// between two commas yields an empty value, not the end of the string.
std::optional<std::string_view> ToolParamReader::NextValue() {
    while (!m_params.empty() && IsToolParamBlank(m_params.front()))
        m_params.remove_prefix(1);
    if (m_params.empty())
        return std::nullopt;
    std::string_view value;
    size_t rest;
    const char first = m_params.front();
    if (first == '(' || first == '[' || first == '{') {
        const size_t after = MatchingCloser(m_params);
        // An unclosed bracket holds the rest of the string.
        value = after == std::string_view::npos ? m_params.substr(1) : m_params.substr(1, after - 2);
        rest = after == std::string_view::npos ? m_params.size() : after;
    } else {
        rest = 0;
        while (rest < m_params.size() && !IsToolParamSeparator(m_params[rest]))
            ++rest;
        value = m_params.substr(0, rest);
    }
    // Whatever stands between the value and the next comma is dropped, so "ab cd,7" yields "ab"
    // and then "7".
    const size_t comma = m_params.find(',', rest);
    m_params.remove_prefix(comma == std::string_view::npos ? m_params.size() : comma + 1);
    return value;
}

// Nothing is returned both at the end of either string and for a value or conversion that cannot
// be read; the caller cannot tell these apart.
std::optional<ToolParamValue> ToolParamReader::Next() {
    const auto conversion = NextConversion();
    if (!conversion)
        return std::nullopt;
    const auto text = NextValue();
    if (!text)
        return std::nullopt;
    ToolParamValue value;
    value.text = *text;
    if (*conversion == "%d") {
        value.kind = ToolParamKind::Integer;
        if (!ReadToolParamIntegers(*text, value.numbers, 1))
            return std::nullopt;
    } else if (*conversion == "%s") {
        value.kind = ToolParamKind::Text;
    } else if (*conversion == "%c") {
        value.kind = ToolParamKind::Colour;
        int32_t rgb[3];
        if (!ReadToolParamIntegers(*text, rgb, 3))
            return std::nullopt;
        // Red goes in the lowest byte: "255,128,0" becomes 255 + 128 × 256 = 33023. Each part is
        // cut to 8 bits first.
        value.numbers[0] = (rgb[0] & 255) | (rgb[1] & 255) << 8 | (rgb[2] & 255) << 16;
    } else if (*conversion == "%p") {
        value.kind = ToolParamKind::Point;
        if (!ReadToolParamIntegers(*text, value.numbers, 2))
            return std::nullopt;
    } else if (*conversion == "%r") {
        value.kind = ToolParamKind::Rect;
        if (!ReadToolParamIntegers(*text, value.numbers, 4))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return value;
}

int SetToolParameters(KV_SITE *site, KV_TOOL *tool, std::string_view params, std::string_view format) {
    ToolParamReader reader(params, format);
    for (int id = 0;; ++id) {
        const auto value = reader.Next();
        // Running out of values is the normal end and counts as success; parameters past this one
        // are not set.
        if (!value)
            return 0;
        int answer;
        if (value->kind == ToolParamKind::Text) {
            // The host call takes a C string and the view has no terminator of its own, hence the
            // copy.
            const std::string text(value->text);
            answer = VXSetParameter(site, tool, id, 0, text.c_str());
        } else {
            answer = VXSetParameter(site, tool, id, 0, value->numbers);
        }
        if (answer)
            return answer;
    }
}

} // namespace lacewyn
