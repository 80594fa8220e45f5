// The texts of the Image Info dialog, fixed rather than by locale: the dialog shows what the
// file holds in the same form everywhere.
#include <imgxio/imgxio.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace imgxio {

namespace {

// Indexed directly by colorKind, so the order carries the meaning. ImageInfoFields checks the
// range first and shows an empty text for kinds of 9 and above.
constexpr std::array<const char *, 9> kColourKinds = {
    "GrayScale",
    "Gray Paletted",
    "Color Paletted",
    "RGB",
    "Gray with Alpha Channel",
    "RGB with Alpha Channel",
    "YCbCr (Video)",
    "L*a*b*",
    "CMYK color separated",
};

// The pattern must take exactly two unsigned values. The longest one here, with two ten-digit
// numbers, needs 37 characters, so 64 bytes are enough.
std::string Printed(const char *pattern, unsigned a, unsigned b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A field may fill its whole array without a terminator, so the length search stops at the array's
// size.
std::string FieldText(const char *field, size_t size) {
    return std::string(field, strnlen(field, size));
}

std::string ResolutionText(const ConvImageInfo &info) {
    const unsigned x = static_cast<unsigned>(info.xResolution), y = static_cast<unsigned>(info.yResolution);
    switch (info.resolutionUnit) {
    case 1:
        return Printed("%u X %u", x, y);
    case 2:
        return Printed("%u X %u dot/inch", x, y);
    case 3:
        return Printed("%u X %u dot/cm", x, y);
    case 4:
        return Printed("Screen %u X %u pixels", x, y);
    default:
        return "<Unknown>";
    }
}

} // namespace

// Gives the number of colours as 2 to the power of bits, with 32 bits counted as 24: 8 gives
// "256", and both 24 and 32 give "16,777,216". Other depths above 24 are named by their bits.
std::string ColourCountText(unsigned bits) {
    if (bits > 24 && bits != 32)
        return std::to_string(bits) + " bits per pixel";
    const std::string digits = std::to_string(uint64_t{1} << (bits < 24 ? bits : 24));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: in "65536" that is at i =
        // 2, giving "65,536".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The ids become the object names of the value labels, and the dialog looks for 102 to hide its
// caption. The stored image index counts from 0, so index 0 of 3 prints "1 / 3".
std::vector<ImageInfoField> ImageInfoFields(const ConvImageInfo &info) {
    const bool several = info.imageCount >= 2;
    return {
        {100, "File Name", FieldText(info.fileTitle, sizeof info.fileTitle)},
        {101, "Format", FieldText(info.formatName, sizeof info.formatName)},
        {102, "Images", several ? Printed("%u / %u", info.imageIndex + 1u, info.imageCount) : std::string()},
        {103, "Dimensions",
         Printed("%u X %u", static_cast<unsigned>(info.width), static_cast<unsigned>(info.height))},
        {104, "Type", info.colorKind < kColourKinds.size() ? kColourKinds[info.colorKind] : ""},
        {105, "Colors", ColourCountText(info.bitsPerPixel)},
        {106, "Resolution", ResolutionText(info)},
        {107, "Compression",
         info.compression[0] ? FieldText(info.compression, sizeof info.compression) : "Uncompressed"},
    };
}

} // namespace imgxio
