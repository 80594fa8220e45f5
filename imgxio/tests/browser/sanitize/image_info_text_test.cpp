/*
 * Checks the texts that describe a picture: the colour count made from a bit depth, and the list
 * of label and text pairs built from a ConvImageInfo record.
 */
#include <imgxio/imgxio.h>

#include <gtest/gtest.h>

#include <cstring>

namespace imgxio::test {
namespace {

TEST(ImageInfoText, ColourCountsAreGroupedByAFixedRule) {
    // Depths of 1 to 24 bits here become powers of two, so 10 gives 1,024. 32 bits count as 24,
    // while 30 and 48 fall back to naming the depth.
    const std::pair<unsigned, const char *> cases[] = {
        {1, "2"},
        {8, "256"},
        {10, "1,024"},
        {20, "1,048,576"},
        {24, "16,777,216"},
        {32, "16,777,216"},
        {48, "48 bits per pixel"},
        {30, "30 bits per pixel"},
    };
    for (const auto &[bits, text] : cases)
        EXPECT_EQ(ColourCountText(bits), text) << bits;
}

TEST(ImageInfoText, FieldsFollowTheRecord) {
    ConvImageInfo info{};
    std::strcpy(info.fileTitle, "a.tif");
    info.imageCount = 1;
    info.width = 173, info.height = 91;
    info.colorKind = kColorCmyk;
    info.bitsPerPixel = 32;
    info.resolutionUnit = 3;
    info.xResolution = 118, info.yResolution = 119;
    std::string lines;
    for (const ImageInfoField &field : ImageInfoFields(info))
        lines += field.label + "=" + field.text + "\n";
    EXPECT_EQ(lines, "File Name=a.tif\nFormat=\nImages=\nDimensions=173 X 91\nType=CMYK color separated\n"
                     "Colors=16,777,216\nResolution=118 X 119 dot/cm\nCompression=Uncompressed\n");
    // The image index counts from zero, so index 1 of 3 reads "2 / 3"; a single image leaves that
    // field blank, as above.
    info.imageCount = 3, info.imageIndex = 1, info.resolutionUnit = 0;
    std::strcpy(info.compression, "LZW");
    const auto fields = ImageInfoFields(info);
    EXPECT_EQ(fields[2].text, "2 / 3");
    EXPECT_EQ(fields[6].text, "<Unknown>");
    EXPECT_EQ(fields[7].text, "LZW");
}

} // namespace
} // namespace imgxio::test
