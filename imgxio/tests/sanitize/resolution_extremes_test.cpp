// A resolution is a count the file holds: every value, however large, reaches the sink as a
// whole number of dots per inch without overflow on the way (the BMP reader, then imgxio).
#include "../support/test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace imgxio::test {
namespace {

// Appends the low `size` bytes of `value`, lowest first, as BMP stores its fields: 70 in four
// bytes becomes 46 00 00 00 in hex.
void PutBmpField(std::string &bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 2×2 24-bit BMP with the given pixels per metre.
std::string BmpWithPixelsPerMetre(int32_t x, int32_t y) {
    std::string bytes = "BM";
    // 70 is 14 bytes of file header, 40 of info header and 16 of pixels; the 54 below is where the
    // pixels start. Changing the picture means changing these together.
    PutBmpField(bytes, 70, 4);
    PutBmpField(bytes, 0, 4);
    PutBmpField(bytes, 54, 4);
    for (const uint32_t field : {40u, 2u, 2u}) // header size, width, height
        PutBmpField(bytes, field, 4);
    PutBmpField(bytes, 1, 2);  // planes
    PutBmpField(bytes, 24, 2); // bits
    PutBmpField(bytes, 0, 4);  // no compression
    // A row of two pixels takes 6 bytes and is padded to 8, so two rows make the 16 bytes appended
    // at the end.
    PutBmpField(bytes, 16, 4); // image bytes
    PutBmpField(bytes, static_cast<uint32_t>(x), 4);
    PutBmpField(bytes, static_cast<uint32_t>(y), 4);
    PutBmpField(bytes, 0, 4);
    PutBmpField(bytes, 0, 4);
    return bytes + std::string(16, '\0');
}

struct BmpResolutionCase {
    const char *name;
    int32_t xPerMetre, yPerMetre;
    int xDpi, yDpi;
};

TEST(ResolutionExtremes, BmpPixelsPerMetreReachTheSinkAsDotsPerInch) {
    // The expected values fit a count first cut to whole dots per centimetre: 2835 gives 28, and
    // 28 × 2.54 = 71.12 ends as 71, not 72. INT32_MAX gives 21474836 and then 54546083. One per
    // metre gives 0, for which 72 is expected.
    const BmpResolutionCase cases[] = {
        {"usual", 2835, 2835, 71, 71},
        {"largest_x", INT32_MAX, 2835, 54546083, 71},
        {"largest_both", INT32_MAX, INT32_MAX, 54546083, 54546083},
        {"one_per_metre_rounds_to_none", 1, 1, 72, 72},
    };
    UseConverters({BinDir() + "/cvbmp.so"});
    const std::string file = MakeTempDir() + "/dpm.bmp";
    for (const BmpResolutionCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(file, BmpWithPixelsPerMetre(c.xPerMetre, c.yPerMetre));
        RecordingSink sink;
        ASSERT_EQ(ImExp_ReadFile(&sink, nullptr, file.c_str(), 0x7F, nullptr, nullptr, 0), 1);
        EXPECT_EQ(sink.width, 2);
        EXPECT_EQ(sink.xDpi, c.xDpi);
        EXPECT_EQ(sink.yDpi, c.yDpi);
    }
}

// The scripted reader's callbacks are plain function pointers without a context argument, so the
// current case reaches AnnounceResolution through this global.
struct AnnouncedResolutionCase {
    const char *name;
    int unit;
    int32_t x, y;
    int xDpi, yDpi;
} announcedResolution;

// Describes the smallest picture that can be read, one grey pixel in a one-byte row, so that the
// resolution fields are all that differs between cases.
int AnnounceResolution(ConvImageParams *p) {
    p->width = 1, p->height = 1, p->colorType = kColorGrey, p->bitsPerPixel = 8, p->planes = 1;
    p->bytesPerLine = 1, p->packed = 1, p->rowOrder = 1, p->bandMode = 1, p->maxBandRows = 1;
    p->resolutionUnit = static_cast<uint16_t>(announcedResolution.unit);
    p->xResolution = announcedResolution.x;
    p->yResolution = announcedResolution.y;
    return 0;
}

int OneGreyBand(ConvImageParams *p, void *buffer) {
    std::memset(buffer, 0, static_cast<size_t>(p->bytesPerLine));
    return 0;
}

TEST(ResolutionExtremes, AnnouncedResolutionsStayWithinInt) {
    // 118 per centimetre is 299.72 per inch, expected as 300, and a y of 0 takes over the result
    // for x. With unit 1 the pair is a ratio: x stays at 72 while 72 × INT32_MAX has to stop at
    // INT_MAX. The per-centimetre extremes stop at the int limits in the same way.
    const AnnouncedResolutionCase cases[] = {
        {"per_cm_largest", 3, INT32_MAX, INT32_MAX, INT_MAX, INT_MAX},
        {"per_cm_most_negative", 3, INT32_MIN, INT32_MIN, INT_MIN, INT_MIN},
        {"per_cm_usual", 3, 118, 0, 300, 300},
        {"aspect_largest", 1, 1, INT32_MAX, 72, INT_MAX},
        {"per_inch_largest", 2, INT32_MAX, 0, INT_MAX, INT_MAX},
    };
    ScriptedModule reader("scripted_alpha");
    reader->readHeader = AnnounceResolution;
    reader->readBand = OneGreyBand;
    UseConverters({reader.Path()});
    const std::string file = MakeTempDir() + "/x.alpha";
    WriteText(file, "x");
    for (const AnnouncedResolutionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before the read, since AnnounceResolution copies from it during the call.
        announcedResolution = c;
        RecordingSink sink;
        ASSERT_EQ(ImExp_ReadFile(&sink, nullptr, file.c_str(), 0x7F, nullptr, nullptr, 0), 1);
        EXPECT_EQ(sink.xDpi, c.xDpi);
        EXPECT_EQ(sink.yDpi, c.yDpi);
    }
}

} // namespace
} // namespace imgxio::test
