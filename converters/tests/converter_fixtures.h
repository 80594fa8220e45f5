#pragma once
// Pictures made by ImageMagick and libjpeg-turbo's tools, read through imgxio with the JPEG and PNG
// converters listed, and what Qt's own decoders make of the same files.
#include <test_support.h>

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace converters::test {

using imgxio::test::RunShell;
// True when convert, djpeg and cjpeg are installed.
bool ToolsPresent();

// Lists cvjpg and cvpng (and nothing else) in imgxio's registry.
void ListLibraryConverters();

// A test with the two converters listed and a folder of its own; skipped without the tools.
class LibraryConverterTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::string dir;
};

struct ImgxioRead {
    int result = 0;
    imgxio::test::RecordingSink sink;
    std::vector<imgxio::test::CapturedReports::Entry> reports;
};
ImgxioRead ReadThroughImgxio(const std::string &path, int accepted);

// The sink's 24-bit rows, top row first, as red, green, blue.
std::vector<uint8_t> TopDownRgb(const imgxio::test::RecordingSink &sink);
// The picture's colour samples, top row first, as red, green, blue (alpha left out).
std::vector<uint8_t> TopDownRgb(const QImage &image);

} // namespace converters::test
