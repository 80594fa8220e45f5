// Files made by ImageMagick and libjpeg-turbo, read and written through imgxio and its converters
// by the imxcopy tool, compared pixel by pixel.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace imgxio::test {
namespace {

// Each test makes its inputs with ImageMagick in a fresh folder, runs imxcopy on them and lets the
// outside tools judge the result, so an error shared by the library's own reader and writer cannot
// hide. Without those tools SetUp skips the test, and the body does not run.
class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The word is printed only when both programs are found, as && stops at the first one
        // missing.
        if (RunShell("command -v convert >/dev/null && command -v djpeg >/dev/null && echo yes") != "yes")
            GTEST_SKIP() << "ImageMagick or libjpeg-turbo-progs missing";
        dir = MakeTempDir();
        tool = BinDir() + "/imxcopy";
    }
    std::string dir, tool;
};

TEST_F(CrossCheck, ReadsIntoTwentyFourBitsExactly) {
    // Each row stands for one way of storing pixels: grey, palette, true colour, alpha, 16 bits,
    // one bit. All must come out as the same 24-bit picture the reference tool makes.
    struct Case {
        const char *file;
        const char *make;      // ImageMagick arguments making the file
        const char *reference; // how the reference P6 is made from it ("" = convert FILE -alpha off)
    } cases[] = {
        {"grey.png", "gradient: -colorspace Gray -depth 8", ""},
        {"palette.png", "gradient:red-blue -colors 16 -type Palette", ""},
        {"rgb.png", "gradient:red-yellow -depth 8 -type TrueColor", ""},
        {"rgba.png", "gradient:red-blue -alpha set -channel A -evaluate set 50% +channel -depth 8", ""},
        {"deep.png", "gradient:green-blue -depth 8 -depth 16", ""},
        {"grey16.png", "gradient: -colorspace Gray -depth 8 -depth 16", ""},
        {"rgb.bmp", "gradient:red-blue -depth 8 -type TrueColor", ""},
        {"palette.bmp", "gradient:red-blue -colors 20 -type Palette", ""},
        {"mono.bmp", "pattern:checkerboard -monochrome", ""},
        {"anim.gif", "gradient:red-blue -colors 32", ""},
        {"photo.jpg", "-seed 7 plasma:fractal -quality 90", "djpeg"},
        {"image.ppm", "gradient:blue-yellow -depth 8", ""},
    };
    for (const Case &c : cases) {
        const std::string file = dir + "/" + c.file, out = file + ".out.ppm", ref = file + ".ref.ppm";
        // The odd size is deliberate in effect: 37 pixels make 111 bytes in 24 bits, which BMP
        // pads to 112, and 37 one-bit pixels end inside a byte. A wrong stride would therefore
        // show.
        ASSERT_EQ(RunShell("convert -size 37x23 " + std::string(c.make) + " " + file), "") << c.file;
        // JPEG decoders may differ slightly in rounding, and the comparison allows no difference,
        // so the reference comes from libjpeg-turbo's own djpeg.
        if (std::string(c.reference) == "djpeg")
            ASSERT_EQ(RunShell("djpeg -ppm -outfile " + ref + " " + file), "");
        else
            ASSERT_EQ(RunShell("convert " + file + " -alpha off -depth 8 " + ref), "") << c.file;
        ASSERT_EQ(RunShell(tool + " " + file + " " + out), "") << c.file;
        // The AE metric counts differing pixels and compare prints it on standard error, so
        // RunShell's result has to include that stream.
        EXPECT_EQ(RunShell("compare -metric AE " + ref + " " + out + " null:"), "0") << c.file;
    }
}

// Pictures of many gathered writes: top row first (JPEG, interlaced PNG) and bottom row first
// (BMP), each PPM byte for byte what the reference writes.
TEST_F(CrossCheck, LargePicturesArriveWholeInEitherRowOrder) {
    // The fixed seeds make the plasma pictures repeatable, so a failure can be reproduced.
    const struct {
        const char *file;
        const char *make;
        const char *reference;
    } cases[] = {
        {"large.jpg", "-seed 5 plasma:fractal -quality 90", "djpeg -ppm -outfile"},
        {"large.bmp", "-seed 6 plasma:fractal -depth 8 -type TrueColor", ""},
        {"large.png", "-seed 8 plasma:fractal -depth 8 -interlace PNG", ""},
    };
    for (const auto &c : cases) {
        const std::string file = dir + "/" + c.file, out = file + ".out.ppm", ref = file + ".ref.ppm";
        // At 641 x 437 the pixels take 1923 x 437 = 840,351 bytes, far more than the small
        // pictures above, and the odd row length needs padding in the BMP.
        ASSERT_EQ(RunShell("convert -size 641x437 " + std::string(c.make) + " " + file), "") << c.file;
        ASSERT_EQ(RunShell(*c.reference ? std::string(c.reference) + " " + ref + " " + file
                                        : "convert " + file + " -depth 8 " + ref),
                  "")
            << c.file;
        ASSERT_EQ(RunShell(tool + " " + file + " " + out), "") << c.file;
        // cmp prints nothing for equal files, so the echoed word marks success. Unlike compare, it
        // also covers the PPM header.
        EXPECT_EQ(RunShell("cmp " + ref + " " + out + " && echo same"), "same") << c.file;
    }
}

TEST_F(CrossCheck, WrittenFilesCompareEqual) {
    const std::string source = dir + "/source.png";
    // The PNG24 prefix forces plain 24-bit colour; ImageMagick might otherwise choose a palette
    // for so few colours.
    ASSERT_EQ(RunShell("convert -size 41x17 gradient:red-blue -depth 8 PNG24:" + source), "");
    for (const char *name : {"copy.bmp", "copy.png", "copy.tif", "copy.pnm", "copy.webp"}) {
        const std::string out = dir + "/" + name;
        ASSERT_EQ(RunShell(tool + " " + source + " " + out), "") << name;
        EXPECT_EQ(RunShell("identify -format %wx%h " + out), "41x17") << name;
        // WebP may be coded with loss, so only its size is checked; the other formats must return
        // every pixel.
        if (std::string(name) != "copy.webp") {
            EXPECT_EQ(RunShell("compare -metric AE " + source + " " + out + " null:"), "0") << name;
        }
    }
    // Alpha must survive a copy from PNG to PNG, although the 24-bit reads above drop it.
    const std::string alpha = dir + "/alpha.png", back = dir + "/back.png";
    ASSERT_EQ(
        RunShell(
            "convert -size 9x9 gradient:red-blue -alpha set -channel A -evaluate set 40% +channel -depth 8 "
            "PNG32:" +
            alpha),
        "");
    ASSERT_EQ(RunShell(tool + " " + alpha + " " + back), "");
    EXPECT_EQ(RunShell("compare -metric AE " + alpha + " " + back + " null:"), "0");
    const std::string deep = dir + "/deep.png", deepBack = dir + "/deepback.png";
    ASSERT_EQ(RunShell("convert -size 9x9 gradient:red-blue -depth 16 PNG48:" + deep), "");
    ASSERT_EQ(RunShell(tool + " " + deep + " " + deepBack), "");
    // The depth is checked on its own so that a copy reduced to 8 bits is reported as such, not
    // merely as differing pixels.
    EXPECT_EQ(RunShell("identify -format %z " + deepBack), "16");
    EXPECT_EQ(RunShell("compare -metric AE " + deep + " " + deepBack + " null:"), "0");
}

TEST_F(CrossCheck, ToolFailsWithAMessage) {
    const std::string missing = dir + "/missing.png";
    // The message names the file without its folder.
    EXPECT_NE(RunShell(tool + " " + missing + " " + dir + "/x.bmp").find("Cannot open file missing.png"),
              std::string::npos);
    const std::string source = dir + "/s.png";
    ASSERT_EQ(RunShell("convert -size 4x4 xc:red " + source), "");
    // GIF can be read, as anim.gif shows above, but no converter offers to write it.
    EXPECT_NE(RunShell(tool + " " + source + " " + dir + "/x.gif").find("No Suitable Formats for Save"),
              std::string::npos);
    // RunShell hands back the output, so the exit status is checked by running the command again
    // through std::system.
    EXPECT_NE(std::system((tool + " " + source + " " + dir + "/x.gif 2>/dev/null").c_str()), 0);
}

} // namespace
} // namespace imgxio::test
