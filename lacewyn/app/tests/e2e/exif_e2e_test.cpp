// Save Picture As... of a picture that came from a photograph: a JPEG target keeps the
// photograph's EXIF block, refreshed for the saved picture; other formats carry none.
#include "program_fixture.h"

#include <lacewyn/input/exif/exif_tags.h>

#include <QProcess>
#include <QStandardPaths>

namespace lacewyn::e2e {
namespace {

// Saves a tagged photograph under two formats and reads the tags back from the results. SetUp
// starts the program, writes a JPEG and has exiftool tag it; without that tool the test is
// skipped. The test then opens photo_ and saves it as JPEG and as PNG.
class ExifSaveTest : public ProgramTest {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            GTEST_SKIP() << "exiftool is needed to tag the photograph";
        ASSERT_TRUE(StartProgram());
        QImage picture(64, 40, QImage::Format_RGB32);
        // The largest values are 63 * 4 = 252 and 39 * 6 = 234, so each channel stays within 255.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 6, 128));
        photo_ = WritePicture(QStringLiteral("photo.jpg"), picture);
        ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                    {"-q", "-overwrite_original", "-Make=Acme", "-Model=Cam9",
                                     "-DateTimeOriginal=2021:06:05 14:03:09", photo_}),
                  0);
    }
    QString photo_;
};

TEST_F(ExifSaveTest, AJpegKeepsThePhotographsExifAndOtherFormatsGoThroughTheConverters) {
    OpenPicture(photo_);
    ASSERT_TRUE(Document().m_pPicture);
    EXPECT_EQ(Document().m_strPicturePath, photo_);

    const QString jpeg = TestFile(QStringLiteral("saved.jpg"));
    SavePictureAs(jpeg);
    EXPECT_EQ(GetExifTagValue(jpeg, QStringLiteral("Manufacturer")), "Acme");
    // Tag 36867 must return the DateTimeOriginal that SetUp wrote, unchanged by the save.
    EXPECT_EQ(ReadExifAsciiTag(jpeg, 36867), "2021:06:05 14:03:09");
    EXPECT_EQ(QImage(jpeg).size(), QSize(64, 40));

    const QString png = TestFile(QStringLiteral("saved.png"));
    SavePictureAs(png);
    EXPECT_EQ(QImage(png).size(), QSize(64, 40));
    QStringList values;
    // The PNG must yield a count of zero tags.
    EXPECT_EQ(ReadExifTags(png, {}, &values), 0);
}

} // namespace
} // namespace lacewyn::e2e
