// The dev tool's file-information and open-dialog forms, run as built.
#include "exif_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exiftest;

TEST(ExifdumpTool, InfoGivesSizeAndDepthAsImageMagickSeesThem) {
    if (!HaveTools({"convert", "identify"}))
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    const struct {
        const char *file;
        QStringList make;   // convert arguments before the file
        const char *output; // how convert names the file's format
        const char *bits;
    } cases[] = {
        {"colour.jpg", {"-size", "64x48", "gradient:red-blue"}, "", "24"},
        {"grey.jpg", {"-size", "30x20", "gradient:", "-colorspace", "Gray"}, "", "8"},
        {"rgb.png", {"-size", "21x13", "gradient:red-blue", "-depth", "8"}, "PNG24:", "24"},
        {"palette.png", {"-size", "21x13", "xc:red"}, "PNG8:", "8"},
        {"picture.bmp", {"-size", "17x9", "gradient:red-blue", "-type", "TrueColor"}, "", "24"},
        {"strips.tif", {"-size", "19x11", "gradient:red-blue", "-depth", "8", "-compress", "none"}, "", "24"},
    };
    for (const auto &c : cases) {
        const QString file = dir.filePath(c.file);
        ASSERT_FALSE(RunTool("convert", c.make + QStringList{c.output + file}).isNull()) << c.file;
        const QByteArray size = RunTool("identify", {"-format", "%wx%h", file});
        int exitCode = -1;
        const QByteArray out = RunTool(ExifdumpPath(), {"--info", file}, &exitCode);
        EXPECT_EQ(exitCode, 0) << c.file;
        EXPECT_EQ(out, size + " " + c.bits + " bpp\n") << c.file;
    }
    WriteFile(dir.filePath("note.jpg"), "not a picture");
    for (const char *name : {"note.jpg", "missing.png"}) {
        int exitCode = 0;
        EXPECT_EQ(RunTool(ExifdumpPath(), {"--info", dir.filePath(name)}, &exitCode), "") << name;
        EXPECT_NE(exitCode, 0) << name;
    }
}

// A user types the picture's path into the open dialog and presses Enter; the tool reads it.
TEST(ExifdumpTool, OpenReadsThePictureChosenInTheDialog) {
    if (!HaveTools({"Xvfb", "xdotool", "convert", "timeout"}))
        GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
    QTemporaryDir dir;
    const QString picture = dir.filePath("chosen.jpg");
    ASSERT_FALSE(RunTool("convert", {"-size", "37x23", "gradient:red-blue", picture}).isNull());
    // Keys typed before the name box has the focus are lost: select what is there and type again
    // until the tool has read the picture (or the tries run out).
    const QString script = R"(
d=$1; tool=$2; file=$3
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$d/display" 2>/dev/null & x=$!
trap 'kill $x 2>/dev/null' EXIT
for i in $(seq 100); do [ -s "$d/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$d/display") QT_QPA_PLATFORM=xcb HOME=$d XDG_CONFIG_HOME=$d/config
timeout 120 "$tool" --open >"$d/out" 2>/dev/null & t=$!
timeout 60 xdotool search --sync --onlyvisible --class exifdump >/dev/null
for i in $(seq 20); do
  kill -0 $t 2>/dev/null || break
  xdotool key ctrl+a; xdotool type --delay 5 "$file"; xdotool key Return; sleep 1
done
wait $t; rc=$?; cat "$d/out"; exit $rc
)";
    int exitCode = -1;
    const QByteArray out =
        RunTool("sh", {"-c", script, "sh", dir.path(), ExifdumpPath(), picture}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(out, "read " + picture.toUtf8() + " 37x23\n");
}
