// kvtoolrun against ImageMagick: the same region inverted, and feathered runs that must leave
// pixels alone.
#include <QImage>

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs kvtoolrun as a separate process on a generated picture and judges the picture it writes.
// Inversion is compared with ImageMagick's result for the same rectangle, while the feathered runs
// are compared with the input. SetUp creates a private directory with the tool registry and the
// input, and TearDown removes it. ImageMagick's convert and compare must be on the path.
class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("kvapi_cross_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // tool reads it.
        std::ofstream(dir_ / "h.INI")
            << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << LACEWYN_BIN_DIR << "/kvapi_test_run_tools.so\n";
        ASSERT_EQ(Run("convert -size 301x203 plasma:fractal -depth 8 " + Path("a.ppm")), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string &name) const { return (dir_ / name).string(); }
    static int Run(const std::string &command) { return std::system((command + " 2>&1").c_str()); }
    int ToolRun(const std::string &tool, const std::string &out, const std::string &selection) const {
        return Run(std::string(LACEWYN_BIN_DIR) + "/kvtoolrun " + Path("h.INI") + " " + Path("c.DDT") + " " +
                   tool + " " + Path("a.ppm") + " " + Path(out) + " " + selection);
    }
    // Pixels that differ between two pictures inside or outside a rectangle.
    static int Differences(const QImage &a, const QImage &b, const QRect &region, bool inside) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (region.contains(x, y) == inside && a.pixel(x, y) != b.pixel(x, y))
                    ++count;
        return count;
    }

    fs::path dir_;
};

TEST_F(CrossCheck, InvertMatchesImageMagickNegateInARegion) {
    ASSERT_EQ(ToolRun("kvtest_invert", "b.ppm", "40 30 200 120"), 0);
    // The same rectangle in ImageMagick's notation: size first, then offset.
    ASSERT_EQ(Run("convert " + Path("a.ppm") + " -region 200x120+40+30 -negate " + Path("m.ppm")), 0);
    const std::string ae = Path("ae.txt");
    // compare prints its metric, the number of differing pixels, to the error stream, hence the
    // redirection. Its exit status is not used; if it fails to run, no "0" is read and the test
    // fails.
    std::system(("compare -metric AE " + Path("b.ppm") + " " + Path("m.ppm") + " null: 2>" + ae).c_str());
    std::ifstream result(ae);
    std::string differing;
    result >> differing;
    EXPECT_EQ(differing, "0");
}

// Comparing whole files covers the header as well as the pixels.
TEST_F(CrossCheck, FeatheredIdentityIsByteIdentical) {
    ASSERT_EQ(ToolRun("kvtest_identity", "b.ppm", "60 40 180 120 300"), 0);
    std::ifstream a(Path("a.ppm"), std::ios::binary), b(Path("b.ppm"), std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(a), {}},
        after{std::istreambuf_iterator<char>(b), {}};
    EXPECT_EQ(before, after);
}

TEST_F(CrossCheck, FeatheredRampLeavesPixelsBeyondTheMarginAlone) {
    ASSERT_EQ(ToolRun("kvtest_ramp", "b.ppm", "40 30 200 120 100"), 0);
    const QImage before(QString::fromStdString(Path("a.ppm"))), after(QString::fromStdString(Path("b.ppm")));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    // The margin is 10 pixels on every side of the rectangle.
    EXPECT_EQ(Differences(before, after, QRect(30, 20, 220, 140), false), 0);
    // Without this check, a tool that changed nothing would pass the test.
    EXPECT_GT(Differences(before, after, QRect(40, 30, 200, 120), true), 0);
}

TEST_F(CrossCheck, BadPictureIsRefused) {
    // A 3 by 3 P6 picture needs 27 bytes of pixels and this one has 2. The run must fail and leave
    // no output file behind.
    std::ofstream(Path("bad.ppm")) << "P6\n3 3\n255\nxx";
    EXPECT_NE(Run(std::string(LACEWYN_BIN_DIR) + "/kvtoolrun " + Path("h.INI") + " " + Path("c.DDT") +
                  " kvtest_invert " + Path("bad.ppm") + " " + Path("b.ppm")),
              0);
    EXPECT_FALSE(fs::exists(Path("b.ppm")));
}

} // namespace
