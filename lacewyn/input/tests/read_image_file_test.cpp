/*
 * Reads small pictures made on the spot through ReadImageFile and compares what reaches the sink
 * with an independent decoding. A picture takes one of two ways, the plain path or a stream
 * through imgxio, and the sink's plainPath tells which. The accepted flags decide whether grey
 * stays grey or arrives as colour. Rows in the sink count from the bottom, with blue first, so the
 * tests turn row numbers round when they compare with a QImage. Refusals are checked by the result
 * 0, a sink without picture and the messages reported.
 */
#include <lacewyn/input/picture_files.h>

#include "path_sink.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <QImageReader>

using namespace picturefiles::test;

namespace {

// Keeps one environment for file names and error reports and one sink per test. Tests that go
// through several files make a sink for each, so that neither picture nor plainPath stays over
// from the file before.
class ReadImageFileTest : public ::testing::Test {
protected:
    // Reads `name` and answers the result; the picture stays in sink_.
    int Read(const QString &name, int accepted, CProgress *progress = nullptr) {
        return ReadImageFile(&sink_, nullptr, env_.Path(name), accepted, progress, nullptr, 0);
    }
    // Goes through a PPM and the cjpeg tool, so the JPEG does not depend on Qt's own writer. The
    // full path is returned for tests that need the file's bytes.
    QString MakeJpeg(const QString &name, int width, int height) {
        TestPicture(width, height).save(env_.Path("source.ppm"));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(
            RunTool("cjpeg", {"-quality", "90", "-outfile", env_.Path(name), env_.Path("source.ppm")}));
        return env_.Path(name);
    }

    PictureEnvironment env_;
    PathSink sink_;
};

TEST_F(ReadImageFileTest, JpegArrivesAsColourBottomRowFirstEqualToDjpeg) {
    MakeJpeg("photo.jpg", 37, 23);
    ASSERT_TRUE(RunTool("djpeg", {"-bmp", "-outfile", env_.Path("photo.bmp"), env_.Path("photo.jpg")}));
    // JPEG streams through imgxio's converter, never through a whole decoded picture.
    ASSERT_FALSE(IsGdiplusImageFile(env_.Path("photo.jpg")));
    ASSERT_EQ(Read("photo.jpg", WA_RGB), 1);
    EXPECT_FALSE(sink_.plainPath);
    const auto picture = sink_.TakePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetType(), WA_RGB);
    EXPECT_EQ(picture->GetW(), 37);
    EXPECT_EQ(picture->GetH(), 23);
    // A 24-bit BMP holds its rows bottom-up, padded to four bytes, blue first: the sink's layout.
    const QByteArray bmp = ReadBytes(env_.Path("photo.bmp"));
    ASSERT_GT(bmp.size(), 54);
    // Byte 10 of a BMP holds the offset of its pixels. The check for more than 54 bytes, file
    // header plus information header, comes first so that this read stays inside the data.
    const uint32_t offset = *reinterpret_cast<const uint32_t *>(bmp.constData() + 10);
    // 24 * 37 + 31 = 919, and 919 / 32 = 28 words of four bytes. The pixels fill 111 of the 112
    // bytes.
    const int rowBytes = 112; // (24 * 37 + 31) / 32 * 4
    ASSERT_GE(static_cast<size_t>(bmp.size()), offset + size_t{23} * rowBytes);
    for (int row = 0; row < 23; ++row) {
        const std::vector<uint8_t> got = WorkAreaRow(*picture, row);
        const auto *expected = reinterpret_cast<const uint8_t *>(bmp.constData() + offset + row * rowBytes);
        // Compares the 111 pixel bytes and leaves out the padding byte, whose value means nothing.
        ASSERT_TRUE(std::equal(expected, expected + 37 * 3, got.begin())) << "row " << row;
    }
}

// A cut-off JPEG delivers nothing, and the reader says why, as imgxio does for a short file.
TEST_F(ReadImageFileTest, CutJpegIsRefusedWithTheShortFileMessage) {
    std::vector<std::pair<int, std::string>> reports;
    ImExp_SetErrorReporter(
        [&](QWidget *, int code, const std::string &text) { reports.emplace_back(code, text); });
    const QByteArray whole = ReadBytes(MakeJpeg("photo.jpg", 37, 23));
    // Half of the file keeps the start of the JPEG, so it is still recognised as one and fails for
    // its missing end.
    WriteBytes(env_.Path("cut.jpg"), whole.left(whole.size() / 2));
    EXPECT_EQ(Read("cut.jpg", WA_RGB), 0);
    EXPECT_FALSE(sink_.TakePicture());
    // The same sink then takes the whole file: a refused picture must not spoil the next read, and
    // the good read must add no second report.
    ASSERT_EQ(Read("photo.jpg", WA_RGB), 1);
    ImExp_SetErrorReporter(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 1);
    // The message names the file without its folder.
    EXPECT_EQ(reports[0].second, "Unexpected end of file cut.jpg");
}

// A JPEG cut off and then closed with an end marker is not walked for its markers; imgxio's JPEG
// converter refuses it as a short file (naming none, as every failure after the reader's choice),
// and nothing arrives.
TEST_F(ReadImageFileTest, CutJpegEndingInTheEndMarkerIsRefusedByTheConverter) {
    std::vector<std::pair<int, std::string>> reports;
    ImExp_SetErrorReporter(
        [&](QWidget *, int code, const std::string &text) { reports.emplace_back(code, text); });
    const QByteArray whole = ReadBytes(MakeJpeg("photo.jpg", 37, 23));
    // The length is given because the two bytes are appended as raw data; they are the JPEG
    // end-of-image marker.
    WriteBytes(env_.Path("closed.jpg"), whole.left(whole.size() / 2) + QByteArray("\xff\xd9", 2));
    EXPECT_EQ(Read("closed.jpg", WA_RGB), 0);
    EXPECT_FALSE(sink_.TakePicture());
    // The reporter holds a reference to the local vector, so it is taken off before the assertion
    // below can leave the test.
    ImExp_SetErrorReporter(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 1);
    EXPECT_EQ(reports[0].second, "Unexpected end of file ");
}

TEST_F(ReadImageFileTest, PaletteGifArrivesAsColour) {
    TestPicture(20, 10).save(env_.Path("source.png"));
    ASSERT_TRUE(RunTool("convert", {env_.Path("source.png"), "-colors", "16", env_.Path("palette.gif")}));
    ASSERT_EQ(Read("palette.gif", WA_RGB), 1);
    EXPECT_TRUE(sink_.plainPath);
    const auto picture = sink_.TakePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetType(), WA_RGB);
    const QImage expected = QImage(env_.Path("palette.gif")).convertToFormat(QImage::Format_RGB888);
    const std::vector<uint8_t> bottom = WorkAreaRow(*picture, 0);
    // The picture is 10 rows high, so y = 9 is its lowest row and matches row 0 of the sink.
    const QRgb corner = expected.pixel(0, 9);
    EXPECT_EQ(bottom[0], qBlue(corner));
    EXPECT_EQ(bottom[1], qGreen(corner));
    EXPECT_EQ(bottom[2], qRed(corner));
}

// A grey-ramp BMP takes the plain path, whose rule makes it grey whenever 8 bits are accepted; a
// grey PNG streams through imgxio, which hands grey on where grey is accepted.
TEST_F(ReadImageFileTest, GreyPicturesArriveAsGreyOnlyWhereAccepted) {
    // Height 4 makes y = 0 of this image row 3 in the sink, and the row check below relies on
    // that.
    const QImage grey = TestPicture(9, 4).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_TRUE(grey.save(env_.Path("grey.bmp")));
    ASSERT_TRUE(grey.save(env_.Path("grey.png")));
    struct GreyCase {
        const char *file;
        int accepted;
        int type;
        bool plainPath;
    };
    // Each file is read once with grey accepted and once with colour alone, while the path taken
    // must stay the same: the file decides the path, the flags decide the type.
    for (const GreyCase c :
         {GreyCase{"grey.bmp", WA_8BIT | WA_RGB, WA_GRAY, true}, GreyCase{"grey.bmp", WA_RGB, WA_RGB, true},
          GreyCase{"grey.png", WA_GRAY | WA_RGB, WA_GRAY, false},
          GreyCase{"grey.png", WA_RGB, WA_RGB, false}}) {
        PathSink sink;
        ASSERT_EQ(ReadImageFile(&sink, nullptr, env_.Path(c.file), c.accepted, nullptr, nullptr, 0), 1)
            << c.file;
        EXPECT_EQ(sink.plainPath, c.plainPath) << c.file;
        const auto picture = sink.TakePicture();
        ASSERT_TRUE(picture) << c.file;
        EXPECT_EQ(picture->GetType(), c.type) << c.file;
        const std::vector<uint8_t> top = WorkAreaRow(*picture, 3);
        // Pixel 5 is byte 5 in a grey row and byte 5 * 3 = 15 in a colour row, where blue, green
        // and red all carry the grey value.
        EXPECT_EQ(top[c.type == WA_GRAY ? 5 : 15], qGray(grey.pixel(5, 0))) << c.file;
    }
}

TEST_F(ReadImageFileTest, AlphaAndSixteenBitPicturesGoToImgxio) {
    struct Case {
        const char *name;
        QImage::Format format;
    };
    // Only WA_RGB is accepted, so alpha and 16-bit samples have to be brought down to plain colour
    // on the way.
    for (const Case c :
         {Case{"alpha.png", QImage::Format_ARGB32}, Case{"grey16.png", QImage::Format_Grayscale16},
          Case{"rgb48.png", QImage::Format_RGBX64}}) {
        ASSERT_TRUE(TestPicture(6, 5).convertToFormat(c.format).save(env_.Path(c.name)));
        EXPECT_FALSE(IsGdiplusImageFile(env_.Path(c.name))) << c.name;
        PathSink sink;
        EXPECT_EQ(ReadImageFile(&sink, nullptr, env_.Path(c.name), WA_RGB, nullptr, nullptr, 0), 1) << c.name;
        EXPECT_FALSE(sink.plainPath) << c.name;
        const auto picture = sink.TakePicture();
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->GetType(), WA_RGB);
    }
    EXPECT_TRUE(env_.reports.empty());
}

// The plain path's rule; imgxio's own reads call End after a stop as well.
TEST_F(ReadImageFileTest, ProgressStoppingAtTheFirstRowGivesNothingAndNoEnd) {
    ASSERT_TRUE(TestPicture(8, 8).save(env_.Path("photo.bmp")));
    RecordingProgress progress;
    // Stops at row 0, before any row is through, so Step0 is the last call recorded.
    progress.stopAt = 0;
    EXPECT_EQ(Read("photo.bmp", WA_RGB, &progress), 0);
    EXPECT_EQ(progress.calls, std::vector<std::string>({"Begin", "Step0"}));
}

TEST_F(ReadImageFileTest, ProgressSeesEveryRowBeforeItAndEnd) {
    MakeJpeg("photo.jpg", 4, 3);
    RecordingProgress progress;
    EXPECT_EQ(Read("photo.jpg", WA_RGB, &progress), 1);
    // The three steps are the three rows of the 4 x 3 picture, counted from 0.
    EXPECT_EQ(progress.calls, std::vector<std::string>({"Begin", "Step0", "Step1", "Step2", "End"}));
}

TEST_F(ReadImageFileTest, DriveLetterPathIsRefusedWithoutMessage) {
    // A drive letter answers 2, while a path starting with a slash and an empty path answer 0.
    // ReadImageFile turns the 2 into a plain 0 and reports nothing.
    EXPECT_EQ(CheckFileDrive("Q:\\pictures\\a.jpg"), 2);
    EXPECT_EQ(CheckFileDrive("/home/a.jpg"), 0);
    EXPECT_EQ(CheckFileDrive(""), 0);
    EXPECT_EQ(ReadImageFile(&sink_, nullptr, "Q:\\pictures\\a.jpg", WA_RGB, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(env_.reports.empty());
}

} // namespace
