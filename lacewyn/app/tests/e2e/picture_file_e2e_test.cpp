// Pictures from disk through Acquire Picture from > Disk: a JPEG arrives whole; a cut-off JPEG is
// refused with the reader's message and the document keeps no picture; a BMP (read by the Qt
// module its converter loads on first use) and a TIFF (read by the TIFF converter) arrive whole.
#include "program_fixture.h"

#include <QFile>
#include <QMessageBox>

namespace lacewyn::e2e {
namespace {

class PictureFileTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartProgram());
        QImage picture(64, 40, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 6, 128));
        wholePath_ = WritePicture(QStringLiteral("whole.jpg"), picture);
    }
    QString wholePath_;
};

TEST_F(PictureFileTest, AJpegFromDiskBecomesTheDocumentsPicture) {
    OpenPicture(wholePath_);
    ASSERT_TRUE(Document().m_pPicture);
    EXPECT_EQ(Document().m_pPicture->GetW(), 64);
    EXPECT_EQ(Document().m_pPicture->GetH(), 40);
}

TEST_F(PictureFileTest, ACutOffJpegShowsTheReadersErrorAndLoadsNothing) {
    QFile whole(wholePath_);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cutPath = TestFile(QStringLiteral("cut.jpg"));
    QFile cut(cutPath);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    ASSERT_EQ(cut.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    cut.close();
    {
        NextMessageBox box(QMessageBox::Ok);
        OpenPicture(cutPath);
        EXPECT_EQ(box.Text(), QStringLiteral("Unexpected end of file cut.jpg"));
    }
    EXPECT_FALSE(Document().m_pPicture);
    EXPECT_TRUE(Frame().isVisible());
}

class PictureFormatTest : public PictureFileTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PictureFormatTest, APictureFromDiskArrivesWholeAndExact) {
    QImage picture(QImage(wholePath_).size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 6, 128));
    OpenPicture(WritePicture(QString::fromLatin1(GetParam()), picture));
    ASSERT_TRUE(Document().m_pPicture);
    ASSERT_EQ(Document().m_pPicture->GetW(), 64);
    ASSERT_EQ(Document().m_pPicture->GetH(), 40);
    // The picture's rows are kept bottom row first, blue, green, red.
    const auto access = Document().m_pPicture->GetReadAccess();
    for (const int y : {0, 17, 39}) {
        const uint8_t *row = access->GetReadRow(39 - y);
        for (const int x : {0, 31, 63})
            EXPECT_EQ(qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]), picture.pixel(x, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(QtAndTiffConverters, PictureFormatTest, ::testing::Values("whole.bmp", "whole.tif"));

} // namespace
} // namespace lacewyn::e2e
