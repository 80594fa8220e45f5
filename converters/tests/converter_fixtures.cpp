/*
 * Prepares the converter tests and brings pictures into one comparable form. SetUp lists the
 * converters before a test reads anything, and both TopDownRgb overloads give the same byte
 * layout, so a sink and a QImage can be compared directly.
 */
#include "converter_fixtures.h"

namespace converters::test {

// The first two lookups print their paths as well, so only the end of the output is checked.
bool ToolsPresent() {
    return RunShell("command -v convert && command -v djpeg && command -v cjpeg >/dev/null && echo yes")
        .ends_with("yes");
}

void ListLibraryConverters() {
    imgxio::test::UseConverters({imgxio::test::BinDir() + "/cvjpg.so", imgxio::test::BinDir() + "/cvpng.so"});
}

void LibraryConverterTest::SetUp() {
    // The skip returns from SetUp at once, leaving dir empty.
    if (!ToolsPresent())
        GTEST_SKIP() << "ImageMagick or libjpeg-turbo-progs missing";
    ListLibraryConverters();
    dir = imgxio::test::MakeTempDir();
}

// Each byte of path is widened to one character, so the path must be ASCII.
ImgxioRead ReadThroughImgxio(const std::string &path, int accepted) {
    ImgxioRead read;
    imgxio::test::CapturedReports reports;
    const std::wstring wide(path.begin(), path.end());
    read.result = ImExp_ReadFileW(&read.sink, nullptr, wide.c_str(), accepted, nullptr, nullptr, 0);
    read.reports = reports.entries;
    return read;
}

// Row 0 of the sink is the bottom one, so the loop runs downwards. One missing row makes the whole
// result empty rather than shifted.
std::vector<uint8_t> TopDownRgb(const imgxio::test::RecordingSink &sink) {
    std::vector<uint8_t> out;
    for (int row = sink.height - 1; row >= 0; --row) {
        const auto found = sink.rows.find(row);
        if (found == sink.rows.end())
            return {};
        const std::vector<uint8_t> &bgr = found->second;
        // Blue, green, red 10 20 30 becomes 30 20 10; one or two bytes left over at a row's end
        // are dropped.
        for (size_t x = 0; x + 2 < bgr.size(); x += 3)
            out.insert(out.end(), {bgr[x + 2], bgr[x + 1], bgr[x]});
    }
    return out;
}

std::vector<uint8_t> TopDownRgb(const QImage &image) {
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // pixel gives a colour for palette and grey images too, so the image's format does not
            // matter.
            const QRgb pixel = image.pixel(x, y);
            out.insert(out.end(), {uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))});
        }
    return out;
}

} // namespace converters::test
