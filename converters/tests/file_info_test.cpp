// imgxio's file information over the JPEG and PNG converters: the size, depth and format name
// their header read gives, and nothing for a file they cannot read.
#include "converter_fixtures.h"

#include <imgxio/imgxio.h>

#include <gtest/gtest.h>

#include <fstream>

namespace converters::test {
namespace {

using FileInfo = LibraryConverterTest;

// The bits expected are for a whole pixel: three samples of 16 make 48 for deep.png, and one
// sample of 8 makes 8 for the grey files.
TEST_F(FileInfo, ReadersDescribeTheirFilesFromTheHeader) {
    const struct {
        const char *file;
        const char *make; // shell command; FILE is the file
        int width, height, bits;
        const char *format, *compression;
    } cases[] = {
        {"colour.jpg", "convert -size 45x31 gradient:red-blue -depth 8 FILE", 45, 31, 24, "JPEG", "JPEG"},
        {"grey.jpg", "convert -size 20x7 gradient: -colorspace Gray FILE", 20, 7, 8, "JPEG", "JPEG"},
        {"rgb.png", "convert -size 33x9 gradient:red-blue -depth 8 PNG24:FILE", 33, 9, 24, "PNG", "Deflate"},
        {"grey.png", "convert -size 12x40 gradient: -colorspace Gray -depth 8 FILE", 12, 40, 8, "PNG",
         "Deflate"},
        {"deep.png", "convert -size 5x6 gradient:red-blue -depth 16 PNG48:FILE", 5, 6, 48, "PNG", "Deflate"},
    };
    for (const auto &c : cases) {
        const std::string file = dir + "/" + c.file;
        std::string make = c.make;
        // Replaces only the name, so a prefix such as PNG24: stays in front of the path and fixes
        // the kind of PNG written. Each command must contain FILE, or replace throws.
        make.replace(make.find("FILE"), 4, file);
        ASSERT_EQ(RunShell(make), "") << c.file;
        // Zeroed for each file, so no value from the previous case can satisfy a check.
        ConvImageInfo info{};
        ASSERT_EQ(ImExp_GetFileInfo(&info, const_cast<char *>(file.c_str()), 0), 1) << c.file;
        EXPECT_EQ(info.width, c.width) << c.file;
        EXPECT_EQ(info.height, c.height) << c.file;
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.file;
        EXPECT_STREQ(info.formatName, c.format) << c.file;
        EXPECT_STREQ(info.compression, c.compression) << c.file;
        // The title is the bare file name, although the call was given the full path.
        EXPECT_STREQ(info.fileTitle, c.file);
    }
}

TEST_F(FileInfo, AFileTheReaderRefusesIsNotDescribed) {
    const std::string file = dir + "/cut.jpg";
    // A JPEG start marker and the marker of an APP0 segment, cut before the segment's length, so
    // there is no frame header to take a size from. The temporary stream closes at the end of this
    // statement, which puts the bytes in the file before it is read.
    std::ofstream(file, std::ios::binary) << "\xFF\xD8\xFF\xE0";
    ConvImageInfo info{};
    EXPECT_EQ(ImExp_GetFileInfo(&info, const_cast<char *>(file.c_str()), 0), 0);
}

} // namespace
} // namespace converters::test
