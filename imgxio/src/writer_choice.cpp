/*
 * Turns the format code of a source image into a writer and into the colour type and depth handed
 * to it. WriterFormatMask converts the code to a set of acceptable format bits, and ChooseWriter
 * uses that set to scan the registry. ChooseWrittenLayout maps the bits still usable to a table
 * row, while AlphaFormatBit and AlphaLayout are a parallel path for the four codes that have an
 * alpha layout. Nothing here keeps state.
 */
#include "writer_choice.h"

#include "reader_choice.h"
#include "registry.h"

#include <iterator>

namespace imgxio {

namespace {

struct FormatRow {
    uint32_t bit;
    int colorType;
    int bits;
};

// Searched in this order; a bit may stand in several rows.
constexpr FormatRow kWriterFormatTable[] = {
    {0x1, 0, 1},    {0x8, 0, 1},    {0x40, 2, 1},    {0x2, 0, 4},      {0x8, 0, 4},
    {0x10, 2, 4},   {0x40, 2, 4},   {0x4, 0, 8},     {0x400, 4, 8},    {0x8, 0, 8},
    {0x20, 2, 8},   {0x40, 2, 8},   {0x8000, 0, 16}, {0x20000, 4, 16}, {0x200, 3, 24},
    {0x800, 5, 24}, {0x100, 3, 24}, {0x80, 3, 24},   {0x10000, 3, 48}, {0x40000, 5, 48},
};

// Returns an index into registry.Converters(), so earlier converters win. A mask of 0, as an
// unknown format gives, matches nothing and ends in -1.
template <typename Name> int Choose(const Registry &registry, uint32_t mask, const Name &fileName) {
    const auto &list = registry.Converters();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto &info = list[i].info;
        if ((info.capabilities & kConvWriter) && (info.writerFormats & mask) &&
            ExtensionMatches(fileName, info.extensionMask))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int SourceBits(int format) {
    switch (format) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 4:
    case 8:
        return 8;
    case 16:
        return 24;
    case 32:
        return 16;
    case 64:
        return 48;
    default:
        return 0;
    }
}

uint32_t WriterFormatMask(int format) {
    const int bits = SourceBits(format);
    if (bits == 0)
        return 0;
    if (bits == 16)
        return 0x18000;
    if (bits == 48)
        return 0x10000;
    // Format 8 starts from 0x3EC and other codes up to 8 bits from 0x3E0. A 1-bit source passes
    // both tests below and ends with 0x3F1.
    uint32_t mask = bits > 8 ? 0x380 : (format == 8 ? 0x3EC : 0x3E0);
    if (bits <= 4)
        mask |= 0x10;
    if (bits == 1)
        mask |= 0x1;
    return mask;
}

WrittenLayout ChooseWrittenLayout(uint32_t usable, int sourceBits) {
    // With usable 0x3EC and 8 source bits, the 0x8 rows of 1 and 4 bits are too shallow, so {0x4,
    // 0, 8} wins.
    for (const FormatRow &row : kWriterFormatTable)
        if ((row.bit & usable) && row.bits >= sourceBits)
            return {true, row.colorType, row.bits, false};
    return {};
}

uint32_t AlphaFormatBit(int format) {
    switch (format) {
    case 8:
        return 0x400;
    case 16:
        return 0x800;
    case 32:
        return 0x20000;
    case 64:
        return 0x40000;
    default:
        return 0;
    }
}

WrittenLayout AlphaLayout(int format) {
    switch (format) {
    case 8:
        return {true, 4, 8, true};
    case 16:
        return {true, 5, 24, true};
    case 32:
        return {true, 4, 16, true};
    case 64:
        return {true, 5, 48, true};
    default:
        return {};
    }
}

int ChooseWriter(const Registry &registry, uint32_t mask, const std::string &fileName) {
    return Choose(registry, mask, fileName);
}
int ChooseWriter(const Registry &registry, uint32_t mask, const std::wstring &fileName) {
    return Choose(registry, mask, fileName);
}

} // namespace imgxio
