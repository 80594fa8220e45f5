// A file declaring a picture far larger than its data can describe is refused at once with a
// message; Qt's GIF decoder would otherwise fill the whole declared picture (seconds and hundreds
// of megabytes for a file of a few dozen bytes).
#include "../support/test_support.h"

#include <imgxio/data_bound.h>

#include <lacewyn_test_paths.h>

#include <gtest/gtest.h>

namespace imgxio::test {
namespace {

TEST(DeclaredSize, GifDataBoundsThePicture) {
    struct BoundCase {
        const char *format;
        uint64_t width, height, bytes;
        bool holds;
    } cases[] = {
        {"gif", 260, 63741, 37, false},      // the fuzzed file
        {"gif", 640, 480, 120, true},        // one colour compresses this far
        {"gif", 10000, 10000, 36000, false}, // beyond what 12-bit codes can say
        {"gif", 10000, 10000, 40000, true},  {"gif", 1, 1, 0, true},
        {"bmp", 65535, 65535, 60, true}, // no such bound for the other formats
    };
    for (const BoundCase &c : cases)
        EXPECT_EQ(DataCanHold(c.format, c.width, c.height, c.bytes), c.holds)
            << c.format << " " << c.width << "x" << c.height << " in " << c.bytes;
}

TEST(DeclaredSize, ATinyGifDeclaringAHugePictureIsRefusedAsInvalid) {
    UseConverters({BinDir() + "/cvgif.so"});
    CapturedReports reports;
    RecordingSink sink;
    const std::string file = LACEWYN_TEST_DATA "/declared-260x63741.gif";
    EXPECT_EQ(ImExp_ReadFile(&sink, nullptr, const_cast<char *>(file.c_str()), kImExpAllFormats, nullptr,
                             nullptr, 0),
              0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, kConvInvalidFile);
    EXPECT_TRUE(sink.calls.empty());
}

TEST(DeclaredSize, RealGifsStillRead) {
    UseConverters({BinDir() + "/cvgif.so"});
    const std::string dir = MakeTempDir();
    ASSERT_EQ(RunShell("convert -size 300x200 -seed 3 plasma:fractal " + dir + "/photo.gif"), "");
    ASSERT_EQ(RunShell("convert -size 2000x1500 xc:navy " + dir + "/flat.gif"), "");
    struct GifCase {
        const char *file;
        int width, height;
    } cases[] = {{"photo.gif", 300, 200}, {"flat.gif", 2000, 1500}};
    for (const GifCase &c : cases) {
        CapturedReports reports;
        RecordingSink sink;
        const std::string file = dir + "/" + c.file;
        ASSERT_EQ(ImExp_ReadFile(&sink, nullptr, const_cast<char *>(file.c_str()), kImExp24Bit, nullptr,
                                 nullptr, 0),
                  1)
            << c.file;
        EXPECT_EQ(sink.width, c.width) << c.file;
        EXPECT_EQ(sink.height, c.height) << c.file;
        EXPECT_EQ(sink.rows.size(), size_t(c.height)) << c.file;
        EXPECT_TRUE(reports.entries.empty()) << c.file;
    }
}

} // namespace
} // namespace imgxio::test
