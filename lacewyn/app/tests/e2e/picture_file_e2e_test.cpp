// Pictures from disk through Acquire Picture from > Disk: a JPEG arrives whole; a cut-off JPEG is
// refused with the reader's message and the document keeps no picture; a BMP (read by the Qt
// module its converter loads on first use) and a TIFF (read by the TIFF converter) arrive whole; a
// large progressive JPEG, whose memory is readied on other cores while it decodes, arrives as
// djpeg decodes it.
#include "program_fixture.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>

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

// Runs a tool with its standard input and output redirected to files.
bool RunTool(const QString &program, const QStringList &arguments, const QString &in, const QString &out) {
    QProcess process;
    process.setStandardInputFile(in);
    process.setStandardOutputFile(out);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

TEST_F(PictureFileTest, ALargeProgressiveJpegArrivesAsDjpegDecodesIt) {
    constexpr int kWidth = 2400, kHeight = 1500;
    QImage source(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            source.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 64) & 255));
    const QString ppm = TestFile(QStringLiteral("source.ppm")),
                  jpeg = TestFile(QStringLiteral("progressive.jpg")),
                  decoded = TestFile(QStringLiteral("decoded.ppm"));
    ASSERT_TRUE(source.save(ppm));
    ASSERT_TRUE(RunTool("cjpeg", {"-progressive", "-sample", "1x1"}, ppm, jpeg));
    ASSERT_TRUE(RunTool("djpeg", {"-ppm"}, jpeg, decoded));
    const QImage expected = QImage(decoded).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(expected.size(), QSize(kWidth, kHeight));
    OpenPicture(jpeg);
    ASSERT_TRUE(Document().m_pPicture);
    ASSERT_EQ(Document().m_pPicture->GetW(), kWidth);
    ASSERT_EQ(Document().m_pPicture->GetH(), kHeight);
    // The picture's rows are kept bottom row first, blue, green, red.
    const auto access = Document().m_pPicture->GetReadAccess();
    int wrongRows = 0;
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t *row = access->GetReadRow(kHeight - 1 - y);
        const uchar *want = expected.constScanLine(y);
        for (int x = 0; x < kWidth; ++x)
            if (row[3 * x] != want[3 * x + 2] || row[3 * x + 1] != want[3 * x + 1] ||
                row[3 * x + 2] != want[3 * x]) {
                ++wrongRows;
                break;
            }
    }
    EXPECT_EQ(wrongRows, 0);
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
