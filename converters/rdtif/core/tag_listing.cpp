/*
 * Builds a readable dump of a TIFF file's directories. buildTagListing opens the file,
 * addDirectories follows the chain, and addEntry writes one entry, either as a named value or as a
 * type followed by its values. All text goes through one ListingText, which also settles the line
 * ends. A read failure after the header keeps the text gathered so far and adds a closing message.
 */
#include "tag_listing.h"

#include "failure.h"
#include "tags.h"
#include "tiff_file.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace rdtif {

namespace {

class ListingText {
public:
    // Formats one piece; every carriage return or line feed becomes the pair.
    void add(const char *format, ...) __attribute__((format(printf, 2, 3))) {
        // One call yields at most 511 characters and vsnprintf cuts the rest, so callers must
        // split long text. Formats end lines with a lone \r; writing \r\n would give two line
        // breaks.
        char piece[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(piece, sizeof piece, format, args);
        va_end(args);
        for (const char *c = piece; *c; ++c) {
            if (*c == '\r' || *c == '\n')
                text_ += "\r\n";
            else
                text_ += *c;
        }
    }
    // Moves the text out, so this is the last call on the object.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

struct ValueName {
    uint32_t value;
    const char *text;
};

// The initializer_list only points at its values; copying a NamedTag does not copy them.
struct NamedTag {
    uint16_t tag;
    std::initializer_list<ValueName> names;
};

const NamedTag kNamedValues[] = {
    {kSubfileType, {{1, "Full-Resolution Image"}, {2, "Reduced-Resolution Image"}, {3, "Transparency Mask"}}},
    {kCompression,
     {{1, "No Compression"},
      {2, "CCITT Group 3 1D"},
      {3, "CCITT T.4"},
      {4, "CCITT T.6"},
      {5, "LZW"},
      {6, "JPEG"},
      {7, "JPEG"},
      {32773, "PackBits"}}},
    {kPhotometric,
     {{0, "WhiteIsZero"},
      {1, "BlackIsZero"},
      {2, "RGB"},
      {3, "Palette Color"},
      {4, "Transparency Mask"},
      {5, "Separated - usually CMYK"},
      {6, "YCbCr"},
      {8, "CIE L*a*b*"}}},
    {kTreshholding, {{1, "No Dithering"}, {2, "Raster Dithering"}, {3, "Random Dithering"}}},
    {kFillOrder, {{1, "High-order first"}, {2, "Low-order first"}}},
    {kOrientation,
     {{1, "Left Top"},
      {2, "Right Top"},
      {3, "Right Bottom"},
      {4, "Left Bottom"},
      {5, "Top Left"},
      {6, "Top Right"},
      {7, "Bottom Right"},
      {8, "Bottom Left"}}},
    {kPlanarConfiguration, {{1, "Chunky"}, {2, "Planar"}}},
    {kGrayResponseUnit, {{1, "0.1"}, {2, "0.01"}, {3, "0.001"}, {4, "0.0001"}, {5, "0.00001"}}},
    {kResolutionUnit, {{1, "No Unit"}, {2, "Inches"}, {3, "Centimeters"}}},
    {kPredictor, {{1, "No Prediction"}, {2, "Horizontl Differencing"}}},
    {kCleanFaxData, {{0, "No Bad Lines"}, {1, "Regenerated Bad Lines"}, {2, "Not Regenerated Bad Lines"}}},
    {kInkSet, {{1, "CMYK"}, {2, "Not CMYK"}}},
    {kExtraSamples, {{0, "Unspecified Data"}, {1, "Assotiated Alpha"}, {2, "Unassotiated Alpha"}}},
    {kSampleFormat,
     {{1, "Unsigned Integer"}, {2, "Signed Integer"}, {3, "IEEE Floating Point"}, {4, "Undefined"}}},
    {kJpegProc, {{1, "Baseline Sequential"}, {14, "Lossless Huffman"}}},
    {kYCbCrPositioning, {{1, "Centered"}, {2, "Cosited"}}},
};

// Lists the first value of a tag that has value names; false for any other tag.
bool addValueName(ListingText &out, uint16_t tag, uint32_t value) {
    // These are flags that can be combined, so they cannot go in the table: 3 lists both the
    // reduced resolution and the single page text.
    if (tag == kNewSubfileType) {
        if (value == 0) {
            out.add("Full-Resolution Image\r");
            return true;
        }
        if (value & 1)
            out.add("Reduced Resolution ");
        if (value & 2)
            out.add("Single Page ");
        if (value & 4)
            out.add("Transparency Mask ");
        out.add("\r");
        return true;
    }
    if (tag == kT4Options) {
        if (value & 1)
            out.add("2-D Encoding ");
        if (value & 2)
            out.add("Uncompressem Mode Used ");
        if (value & 4)
            out.add("Byte-aligned EOLs ");
        // Bits beyond the three known ones add the whole value, not just the remainder: 9 gives
        // "2-D Encoding (9)".
        if (value > 7)
            out.add("(%lu)", static_cast<unsigned long>(value));
        out.add("\r");
        return true;
    }
    if (tag == kT6Options) {
        if (value & 2)
            out.add("Uncompressem Mode Used ");
        // Here bit 1 is unknown as well, so 3 gives the mode text followed by (3).
        if (value & ~2u)
            out.add("(%lu)", static_cast<unsigned long>(value));
        out.add("\r");
        return true;
    }
    for (const NamedTag &named : kNamedValues) {
        if (named.tag != tag)
            continue;
        for (const ValueName &name : named.names) {
            if (name.value == value) {
                out.add("%s\r", name.text);
                return true;
            }
        }
        // A known tag with an unlisted value shows the bare number, so the line still says what
        // the file holds.
        out.add("%u\r", value);
        return true;
    }
    return false;
}

// Must accept the same tags as addValueName. addEntry asks here first and then ignores that
// function's result, so a tag accepted only here would lose both its value and its line end.
bool hasValueNames(uint16_t tag) {
    if (tag == kNewSubfileType || tag == kT4Options || tag == kT6Options)
        return true;
    for (const NamedTag &named : kNamedValues)
        if (named.tag == tag)
            return true;
    return false;
}

const char *typeName(uint16_t type) {
    static const char *const kNames[] = {"BYTE ",      "ASCII ",  "SHORT ", "LONG ", "RATIONAL ", "SBYTE ",
                                         "UNDEFINED ", "SSHORT ", "SLONG ", nullptr, "FLOAT ",    "DOUBLE "};
    // The range check guards the index. Type 10 has an empty slot and shows as UNKNOWN, though
    // addOneValue still prints its values.
    const char *name = type >= 1 && type <= 12 ? kNames[type - 1] : nullptr;
    return name ? name : "UNKNOWN";
}

// Prints value i without separators. The signed, fractional and floating types read the file
// directly, because TiffFile::value returns unsigned numbers and gives 0 for types it does not
// handle.
void addOneValue(ListingText &out, TiffFile &file, const Entry &e, uint32_t i) {
    const uint64_t at = e.valuePos + uint64_t(i) * typeSize(e.type);
    switch (e.type) {
    case kByte:
    case kShort:
        out.add("%u", file.value(e, i));
        break;
    case kLong:
        out.add("%lu", static_cast<unsigned long>(file.u32(at)));
        break;
    case kRational:
        out.add("%lu/%lu", static_cast<unsigned long>(file.u32(at)),
                static_cast<unsigned long>(file.u32(at + 4)));
        break;
    case kSByte:
        // The narrow cast restores the sign before widening: byte FE prints as -2.
        out.add("%d", int(int8_t(file.u8(at))));
        break;
    case kSShort:
        out.add("%d", int(int16_t(file.u16(at))));
        break;
    case kUndefined:
        out.add("%02Xh", file.u8(at));
        break;
    case kSLong:
        out.add("%ld", long(int32_t(file.u32(at))));
        break;
    case kSRational:
        out.add("%ld/%ld", long(int32_t(file.u32(at))), long(int32_t(file.u32(at + 4))));
        break;
    case kFloat:
        out.add("%.8g", double(std::bit_cast<float>(file.u32(at))));
        break;
    case kDouble: {
        const uint64_t high = file.u32(at), low = file.u32(at + 4);
        // u32 has already ordered the bytes inside each half, so only the order of the halves is
        // left. For 1.0 in a little-endian file the first read gives 0 and the second 3FF00000, so
        // the second must become the upper half.
        const uint64_t bits = file.bigEndian() ? high << 32 | low : low << 32 | high;
        out.add("%.8g", std::bit_cast<double>(bits));
        break;
    }
    default:
        break;
    }
}

// Writes the tag's label and then its content. Tags with value names take a short path that shows
// only the first value and no type.
void addEntry(ListingText &out, TiffFile &file, const Entry &e) {
    if (const char *name = tagName(e.tag))
        out.add("%-26s: ", name);
    else
        out.add("Private Tag #%04Xh (%-5u): ", unsigned(e.tag), unsigned(e.tag));
    if (hasValueNames(e.tag)) {
        // An entry without values is listed as value 0 instead of reading a position that holds no
        // value for it.
        addValueName(out, e.tag, e.count > 0 ? file.value(e, 0) : 0);
        return;
    }
    out.add("%s", typeName(e.type));
    if (e.type == kAscii) {
        // The count comes from the file and can reach 4294967295, so it is checked against the
        // file size before a string of that length is allocated.
        file.requireValueInside(e);
        std::string chars(e.count, '\0');
        file.read(e.valuePos, chars.data(), chars.size());
        // A zero byte would end the %s output early; as spaces, the strings after it stay visible.
        for (char &c : chars)
            if (c == '\0')
                c = ' ';
        // Pieces of 256 fit the 512-byte buffer in ListingText::add: 600 characters go out as 256,
        // 256 and 88.
        for (size_t i = 0; i < chars.size(); i += 256)
            out.add("%s", chars.substr(i, 256).c_str());
    } else if (e.count > 4) {
        // A value takes at least one byte, so more than four never fit inline and the last field
        // really is an offset.
        out.add("Array of %lu, Offset %08lXh", static_cast<unsigned long>(e.count),
                static_cast<unsigned long>(e.offsetField));
    } else if (e.type >= 1 && e.type <= 12 && e.count > 0) {
        // Two to four values are put in braces on a line of their own; a single value follows the
        // type directly.
        if (e.count > 1)
            out.add("\r{ ");
        for (uint32_t i = 0; i < e.count; ++i) {
            if (i > 0)
                out.add(", ");
            addOneValue(out, file, e, i);
        }
        if (e.count > 1)
            out.add(" }");
    }
    out.add("\r");
}

// Walks the chain itself instead of calling directoryChain, so each directory is written before
// the link after it is read. If the third link is broken, the earlier directories are already in
// the text. Entry counts are not held to kMaxEntries here.
void addDirectories(ListingText &out, TiffFile &file) {
    std::unordered_set<uint32_t> seen;
    unsigned number = 1;
    for (uint32_t offset = file.firstDirectory(); offset != 0 && seen.size() < TiffFile::kMaxDirectories;
         ++number) {
        // An offset met before means the chain loops, and the listing ends normally.
        if (!seen.insert(offset).second)
            break;
        out.add("Image Directory #%u at %08lX\r", number, static_cast<unsigned long>(offset));
        const uint16_t count = file.u16(offset);
        for (uint32_t i = 0; i < count; ++i) {
            // Entries follow the two-byte count, 12 bytes each: in a directory at 8, entry 2
            // starts at 34. The sum is done in 64 bits because an offset near 4 GiB would wrap in
            // 32.
            const Entry e = file.readEntry(uint64_t(offset) + 2 + 12 * uint64_t(i));
            addEntry(out, file, e);
        }
        out.add("End of Image Directory\r");
        // The link to the next directory sits right after the last entry: at 46 for a directory at
        // 8 with three entries.
        offset = file.u32(uint64_t(offset) + 2 + 12 * uint64_t(count));
    }
}

} // namespace

std::optional<std::string> buildTagListing(ByteSource &source, const std::string &fileTitle) {
    // The optional lets the file outlive the try block that constructs it, so a bad header is told
    // apart from a failure later on.
    std::optional<TiffFile> file;
    try {
        file.emplace(source);
    } catch (const Failure &) {
        return std::nullopt;
    }
    ListingText out;
    // The title is cut to 400 characters so that the label and the line end still fit in one
    // piece.
    out.add("File: %s\r", fileTitle.substr(0, 400).c_str());
    out.add("ByteOrder: %s\r", file->bigEndian() ? "Motorola" : "Intel");
    // The number can be fixed, since the TiffFile constructor refuses any other.
    out.add("Version: 42\r");
    try {
        addDirectories(out, *file);
        out.add("---- End of TIFF Header ----\r");
    } catch (const Failure &) {
        // The leading \r ends an entry line that the failure may have left half written.
        out.add("\rInvalid Pointer in TIFF Header\r");
    }
    return out.take();
}

} // namespace rdtif
