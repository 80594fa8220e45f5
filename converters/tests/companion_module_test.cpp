// The converter list loads every converter to describe it: those modules map none of Qt's GUI
// or widget libraries, which are loaded beside a converter only when a picture needs them.
#include "converter_fixtures.h"

#include <imgxio/imgxio.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <dlfcn.h>

namespace converters::test {
namespace {

using imgxio::test::BinDir;

// The libraries one imxcopy run loads, one file name a line (the dynamic loader's own list).
std::string LoadedBy(const std::string &in, const std::string &out) {
    return RunShell("LD_DEBUG=files " + BinDir() + "/imxcopy " + in + " " + out +
                    " 2>&1 | grep -o 'file=[^ ]*' | sort -u");
}

TEST_F(LibraryConverterTest, CopyingMapsTheGuiLibrariesOnlyForAQtConverter) {
    const struct {
        const char *file;
        const char *make;
        const char *qtModule; // loaded for it, "" for none
    } cases[] = {
        {"photo.jpg", "-seed 3 plasma:fractal -quality 90", ""},
        {"picture.png", "gradient:red-blue -depth 8", ""},
        {"picture.tif", "gradient:red-blue -depth 8 -compress none", ""},
        {"picture.bmp", "gradient:red-blue -depth 8 -type TrueColor", "qtconv_bmp.so"},
    };
    for (const auto &c : cases) {
        const std::string file = dir + "/" + c.file;
        ASSERT_EQ(RunShell("convert -size 21x13 " + std::string(c.make) + " " + file), "") << c.file;
        const std::string loaded = LoadedBy(file, dir + "/out.ppm");
        ASSERT_NE(loaded.find("cvjpg.so"), std::string::npos) << c.file << ": " << loaded;
        EXPECT_EQ(loaded.find("libQt6Widgets"), std::string::npos) << c.file;
        EXPECT_EQ(loaded.find("rdtif_windows.so"), std::string::npos) << c.file;
        if (*c.qtModule) {
            EXPECT_NE(loaded.find(c.qtModule), std::string::npos) << c.file;
            EXPECT_NE(loaded.find("libQt6Gui"), std::string::npos) << c.file;
        } else {
            EXPECT_EQ(loaded.find("qtconv_"), std::string::npos) << c.file;
            EXPECT_EQ(loaded.find("libQt6Gui"), std::string::npos) << c.file;
        }
        EXPECT_EQ(RunShell("compare -metric AE " + file + " " + dir + "/out.ppm null:"), "0") << c.file;
    }
}

// Listing the converters, choosing the reader and reading each use the same loaded module: every
// converter's library is mapped once in a copy.
TEST_F(LibraryConverterTest, ACopyLoadsEachConverterOnce) {
    const std::string file = dir + "/photo.jpg";
    ASSERT_EQ(RunShell("convert -size 21x13 -seed 3 plasma:fractal -quality 90 " + file), "");
    const std::string maps =
        RunShell("LD_DEBUG=files " + BinDir() + "/imxcopy " + file + " " + dir +
                 "/out.ppm 2>&1 | grep -o 'file=[^ ]*cv[a-z]*.so .*generating link map' | "
                 "grep -o 'cv[a-z]*.so' | sort | uniq -c | awk '{print $1}' | sort -u");
    EXPECT_EQ(maps, "1");
}

// A read maps its converter for the call alone: once the call ends, nothing of it stays loaded.
TEST_F(LibraryConverterTest, AReadLeavesItsConverterUnloaded) {
    const std::string file = dir + "/photo.jpg";
    ASSERT_EQ(RunShell("convert -size 21x13 -seed 3 plasma:fractal -quality 90 " + file), "");
    ASSERT_EQ(ReadThroughImgxio(file, 0x7F).result, 1);
    EXPECT_EQ(::dlopen((BinDir() + "/cvjpg.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// A Qt converter whose Qt module is missing refuses the file; nothing crashes or half-reads.
TEST_F(LibraryConverterTest, AQtConverterWithoutItsQtModuleRefusesCleanly) {
    const std::string alone = dir + "/alone";
    std::filesystem::create_directory(alone);
    std::filesystem::copy_file(BinDir() + "/cvbmp.so", alone + "/cvbmp.so");
    imgxio::test::UseConverters({alone + "/cvbmp.so"});
    const std::string file = dir + "/picture.bmp";
    ASSERT_EQ(RunShell("convert -size 5x4 xc:red -type TrueColor " + file), "");
    const ImgxioRead read = ReadThroughImgxio(file, kImExp24Bit);
    EXPECT_EQ(read.result, 0);
    EXPECT_TRUE(read.sink.rows.empty());
    ASSERT_EQ(read.reports.size(), 1u);
    EXPECT_EQ(read.reports[0].text, "Unknown image file format picture.bmp");

    imgxio::test::UseConverters({BinDir() + "/cvbmp.so"});
    const ImgxioRead beside = ReadThroughImgxio(file, kImExp24Bit);
    EXPECT_EQ(beside.result, 1);
    EXPECT_EQ(beside.sink.width, 5);
    EXPECT_TRUE(beside.reports.empty());
}

} // namespace
} // namespace converters::test
