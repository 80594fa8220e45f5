/*
 * Saves pictures through WriteImageFileTo and checks both outcomes. On success the file is read
 * back and compared row by row, and outside tools must accept it. On failure, a scripted converter
 * stops half way, and the file that was there before must keep its bytes with nothing left beside
 * it. The failure test has to patch the converter and write the converter list before its first
 * save.
 */
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include "lacewyn_test_paths.h"

#include "path_sink.h"
#include "picture_fixtures.h"

#include "scripted.h" // the scripted converter of imgxio's tests

#include <gtest/gtest.h>
#include <wahelpers/wa_helpers.h>

#include <QDir>
#include <QStandardPaths>

#include <cstring>
#include <dlfcn.h>

using namespace picturefiles::test;

namespace {

// A 24-bit work area holding the test picture, bottom row 0.
KvWA2000::Ptr<KvWA2000::ReadWriteWA> ColourPicture(int width, int height) {
    // BGR888 has the bytes of a pixel in the order blue, green, red, as the rows of the work area
    // do.
    const QImage image = TestPicture(width, height).convertToFormat(QImage::Format_BGR888);
    KvWA2000::ReadWriteWA *created = WACreate(WA_RGB, width, height, nullptr);
    KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture(created);
    // The Ptr holds a reference of its own, so the one from WACreate can go while the picture
    // lives on.
    WARelease(created);
    WAPIX *pixels = WAPixCreate(created, 1);
    // Qt counts rows from the top, so with a height of 7 work area row 0 comes from image row 6.
    for (int row = 0; row < height; ++row)
        std::memcpy(WAPixRowAddress(row, pixels), image.constScanLine(height - 1 - row), size_t(width) * 3);
    WAPixDelete(pixels);
    return picture;
}

class SaveRoundTrip : public ::testing::TestWithParam<const char *> {};

TEST_P(SaveRoundTrip, ReadsBackIdenticalAndOutsideToolsAcceptIt) {
    PictureEnvironment env;
    const auto picture = ColourPicture(13, 7);
    const QString path = env.Path(QString("saved.") + GetParam());
    CWriteFileWA source(picture.get());
    int slot = 0;
    ASSERT_EQ(WriteImageFileTo(&source, nullptr, path, &slot, nullptr, nullptr, 1), 1) << env.reports.size();
    PathSink sink;
    ASSERT_EQ(ReadImageFile(&sink, nullptr, path, WA_RGB, nullptr, nullptr, 0), 1);
    const auto back = sink.TakePicture();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetType(), WA_RGB);
    for (int row = 0; row < 7; ++row) {
        const std::vector<uint8_t> expected = WorkAreaRow(*picture, row), got = WorkAreaRow(*back, row);
        // 39 is 13 pixels of 3 bytes; padding at the end of the row is not compared.
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 39, got.begin())) << "row " << row;
    }
    QByteArray described;
    EXPECT_TRUE(RunTool("identify", {path}, &described));
    EXPECT_TRUE(described.contains("13x7")) << described.toStdString();
    if (QString(GetParam()) == "tif") {
        EXPECT_TRUE(RunTool("tiffinfo", {path}));
    }
    EXPECT_TRUE(QDir(env.Path("")).entryList({"~vx*"}, QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveRoundTrip, ::testing::Values("png", "bmp", "tif", "ppm"));

// The scripted converter writes one band, then fails with a full disk.
int bandsWritten = 0;
int FailAfterOneBand(ConvWriteParams *params, void *band) {
    // The refused call is counted too, so one good band and one failure leave the counter at 2.
    if (bandsWritten++ > 0)
        return kConvDiskFull;
    params->stream->Write(band, static_cast<uint32_t>(params->bytesPerLine));
    return kConvOk;
}

TEST(SaveFailure, WriterErringMidWayLeavesTheOldFileByteIdentical) {
    PictureEnvironment env;
    const std::string modulePath = std::string(LACEWYN_BIN_DIR) + "/scripted_alpha.so";
    void *module = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    // Opening a library that is already loaded yields the same copy, so a converter changed here
    // is changed for later users of that path in this process.
    auto table = reinterpret_cast<ScriptedTableFn>(::dlsym(module, "ScriptedGetTable"))();
    table->wrBand = FailAfterOneBand;
    // A per-user converter list naming only the failing writer; read before imgxio's first use.
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/lacewyn";
    QDir().mkpath(userData);
    WriteBytes(userData + "/CONVERT.INI", QByteArray("[Converters]\n0=") + modulePath.c_str() + "\n");

    const QString path = env.Path("kept.alpha");
    const QByteArray old("the old picture, untouched");
    WriteBytes(path, old);
    const auto picture = ColourPicture(5, 4);
    CWriteFileWA source(picture.get());
    int slot = 0;
    EXPECT_EQ(WriteImageFileTo(&source, nullptr, path, &slot, nullptr, nullptr, 1), 0);
    EXPECT_EQ(bandsWritten, 2);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(env.reports.empty());
    // The list includes hidden files, so a partly written temporary file would show up here as
    // well.
    EXPECT_EQ(QDir(env.Path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.alpha"});
    ::dlclose(module);
}

} // namespace
