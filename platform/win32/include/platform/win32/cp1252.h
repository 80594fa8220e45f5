#pragma once
// Windows-1252 in both directions, as MultiByteToWideChar and WideCharToMultiByte convert it:
// the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, so every byte survives a round trip.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

inline constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// What WideCharToMultiByte puts in place of a character the code page lacks.
inline constexpr char kDefaultChar = '?';

constexpr char16_t ToUnicode(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

constexpr std::optional<uint8_t> FromUnicode(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<uint8_t>(unit);
    for (uint8_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == unit)
            return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

inline std::u16string ToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.push_back(ToUnicode(static_cast<uint8_t>(byte)));
    return text;
}

// Characters outside the code page become kDefaultChar; a surrogate pair is one character.
inline std::string FromUtf16(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            ++i;
        bytes.push_back(static_cast<char>(FromUnicode(unit).value_or(kDefaultChar)));
    }
    return bytes;
}

} // namespace cp1252
