/*
 * Checks the text listing of a file's header and directories. listing() wraps the bytes in a
 * MemorySource and gives the text, or a marker when there is no listing. Most tests look for a
 * fragment anywhere in the text, while start and end are compared where their position matters.
 * Damaged files are made by building a valid one and then overwriting offsets in its bytes.
 */
#include "tag_listing.h"
#include "tiff_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rdtif {
namespace {

using test::Bytes;
using test::TiffBuilder;

std::string listing(const Bytes &file, const std::string &title = "t.tif") {
    MemorySource source(file);
    return buildTagListing(source, title).value_or("<none>");
}

TiffBuilder small() {
    return TiffBuilder::grey(4, 3, 8, Bytes(12));
}

TEST(TagListing, ListsHeaderDirectoriesAndTheEnd) {
    const Bytes file = TiffBuilder::chain({small(), small()});
    const std::string text = listing(file, "two.tif");
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // the prefix.
    EXPECT_EQ(text.rfind("File: two.tif\r\nByteOrder: Intel\r\nVersion: 42\r\n", 0), 0u);
    uint32_t first;
    // Bytes 4 to 7 of the header hold the offset of the first directory, which the heading shows
    // as eight hex digits.
    std::memcpy(&first, file.data() + 4, 4);
    char heading[64];
    std::snprintf(heading, sizeof heading, "Image Directory #1 at %08X\r\n", first);
    EXPECT_NE(text.find(heading), std::string::npos);
    EXPECT_NE(text.find("Image Directory #2 at "), std::string::npos);
    EXPECT_EQ(text.find("Image Directory #3"), std::string::npos);
    size_t ends = 0;
    for (size_t at = text.find("End of Image Directory\r\n"); at != std::string::npos;
         at = text.find("End of Image Directory\r\n", at + 1))
        ++ends;
    EXPECT_EQ(ends, 2u);
    EXPECT_TRUE(text.ends_with("---- End of TIFF Header ----\r\n"));
}

TEST(TagListing, FormatsEntries) {
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing; each call builds
        // a new file.
        TiffBuilder (*make)();
        const char *expected;
    };
    // Fragments are matched letter by letter, spelling and trailing blanks included. Three values
    // are printed in braces, five are given as a count and an offset. Flags are spelled out:
    // subfile 3 is 1 + 2, and in T4Options 13 the bits 1 and 4 have words while the 8 shows in the
    // bracketed number alone.
    const Case cases[] = {
        {"private SHORT", [] { return small().shorts(40000, {7}); },
         "Private Tag #9C40h (40000): SHORT 7\r\n"},
        {"SSHORT", [] { return small().field(40001, 8, {0xFFFF}); }, "SSHORT -1\r\n"},
        {"rational",
         [] {
             return small().rationals(282, {300, 1});
         },
         "XResolution               : RATIONAL 300/1\r\n"},
        {"several values",
         [] {
             return small().shorts(40002, {1, 2, 3});
         },
         "SHORT \r\n{ 1, 2, 3 }\r\n"},
        {"array",
         [] {
             return small().longs(40003, {1, 2, 3, 4, 5});
         },
         "LONG Array of 5, Offset "},
        {"ASCII", [] { return small().ascii(305, "ab"); }, "Software                  : ASCII ab \r\n"},
        {"undefined", [] { return small().field(40004, 7, {0xAB}); }, "UNDEFINED ABh\r\n"},
        {"JPEG 7", [] { return small().shorts(259, {7}); }, "Compression               : JPEG\r\n"},
        {"compression 8", [] { return small().shorts(259, {8}); }, "Compression               : 8\r\n"},
        {"predictor", [] { return small().shorts(317, {2}); }, "Horizontl Differencing\r\n"},
        {"T4Options", [] { return small().longs(292, {13}); },
         "T4Options                 : 2-D Encoding Byte-aligned EOLs (13)\r\n"},
        {"subfile", [] { return small().longs(254, {3}); }, "Reduced Resolution Single Page \r\n"},
        {"threshholding", [] { return small().shorts(263, {2}); },
         "Treshholding              : Raster Dithering\r\n"},
        {"float", [] { return small().field(40005, 11, {0x3FC00000}); }, "FLOAT 1.5\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_NE(listing(c.make().build()).find(c.expected), std::string::npos) << c.name << "\n"
                                                                                 << listing(c.make().build());
}

TEST(TagListing, BigEndianFilesSayMotorola) {
    const std::string text = listing(TiffBuilder::grey(4, 3, 8, Bytes(12), true).build());
    EXPECT_NE(text.find("ByteOrder: Motorola\r\n"), std::string::npos);
    EXPECT_NE(text.find("ImageWidth                : LONG 4\r\n"), std::string::npos);
}

TEST(TagListing, BadPointersEndTheListingWithANote) {
    Bytes file = small().build();
    // The offset lies beyond the end of the file. The heading is still written with it, then the
    // note takes the place of entries and closing line.
    const uint32_t past = uint32_t(file.size() + 100);
    std::memcpy(file.data() + 4, &past, 4);
    const std::string text = listing(file);
    char heading[64];
    std::snprintf(heading, sizeof heading, "Image Directory #1 at %08X\r\n", past);
    EXPECT_TRUE(text.ends_with(std::string(heading) + "\r\nInvalid Pointer in TIFF Header\r\n")) << text;
}

TEST(TagListing, LoopingChainsAreListedOnce) {
    Bytes file = small().build();
    uint32_t directory;
    std::memcpy(&directory, file.data() + 4, 4);
    // The count is put together from its two little-endian bytes; the link after the last entry is
    // then set to the directory's own offset.
    const uint16_t entries = uint16_t(file[directory] | file[directory + 1] << 8);
    std::memcpy(file.data() + directory + 2 + 12 * entries, &directory, 4);
    const std::string text = listing(file);
    EXPECT_EQ(text.find("Image Directory #2"), std::string::npos);
    EXPECT_TRUE(text.ends_with("---- End of TIFF Header ----\r\n"));
}

TEST(TagListing, NothingWithoutATiffHeader) {
    // Version 43 instead of 42 means no listing at all, unlike a bad offset behind a valid header,
    // which still gives text.
    const Bytes file = {'I', 'I', 43, 0, 8, 0, 0, 0};
    MemorySource source(file);
    EXPECT_FALSE(buildTagListing(source, "x").has_value());
}

} // namespace
} // namespace rdtif
