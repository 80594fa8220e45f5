/*
 * Publishes a small chart document through a recording user interface and examines the resulting
 * PDF with command-line tools, by comparing bytes or pixels, and by listing the folder for
 * leftovers. The fixture holds the temporary folder, the UI and the document, and the UI's preset
 * answer decides where an export goes. Other tests bypass the document and drive page drawing,
 * JPEG coding and PDF writing directly. The document's print fields are shared by exports and
 * direct drawing, so a test that draws a page itself sets them first. The tools pdfinfo, qpdf,
 * pdftocairo, pdfimages and djpeg must be on the search path.
 */
#include "support/print_fixtures.h"

#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/publish/pdf_pages.h>
#include <lacewyn/render/publish/publish_pdf.h>

#include <pdfwriter/pdf_writer.h>
#include <platform/gdi/gdi.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>

namespace lacewyn {
namespace {

using namespace print::testing_support;

// Plays the user: the save dialog gets a preset path, an empty one being a cancel, and dialogs and
// message boxes are logged in order. A test can therefore demand exactly one message, or none.
class PublishUi : public QuietDocumentUi {
public:
    QString AskSaveFileName(const QString &filter, const QString &suffix) override {
        filters << filter + QLatin1Char('|') + suffix;
        return answer;
    }
    int MessageBoxText(const QString &text, unsigned style) override {
        texts << text;
        // The base class still picks the button; this override just adds the log.
        return QuietDocumentUi::MessageBoxText(text, style);
    }
    QString answer;
    QStringList filters;
    QStringList texts;
};

// Waits up to 120000 ms, two minutes, and returns standard output decoded as UTF-8. Where exitCode
// is given, a tool that crashed yields -1, so a crash cannot pass for a successful exit.
QString RunTool(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfInfo(const QString &path, const QString &field) {
    // The line anchors and the colon make the field match a whole label of the output. The field
    // enters the pattern unescaped, so it must hold no pattern characters. Without a match the
    // result is empty, which toInt turns into 0 at the callers.
    const auto match =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(field), QRegularExpression::MultilineOption)
            .match(RunTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// Peak signal-to-noise ratio in decibels over 8-bit colour samples; higher means closer. The 30 dB
// asked for below allows a mean squared error of 65025 / 1000, about 65, or roughly 8 levels per
// sample. Images of different size score 0 and fail that limit; identical ones would divide by
// zero, so they get 99.
double Psnr(const QImage &a, const QImage &b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size())
        return 0;
    double error = 0;
    // Each row is fetched by itself because scan lines may be padded beyond their 3 * width sample
    // bytes.
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row), *q = y.constScanLine(row);
        for (int i = 0; i < 3 * x.width(); ++i)
            error += (p[i] - q[i]) * (p[i] - q[i]);
    }
    const double samples = 3.0 * x.width() * x.height();
    return error == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * samples / error);
}

// A file that cannot be opened gives the same result as an empty one, so callers compare it with
// content that is not empty.
QByteArray BytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are included so that a temporary with a leading dot is noticed too.
QStringList FolderEntries(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class PublishPdfTest : public ::testing::Test {
public:
    PublishPdfTest() {
        doc = NewChartDoc(40, 30, SaturatedFlosses(12));
        // Regions of one floss, as a converted picture gives.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                SetCell(*doc, x, y, (x / 8 + y / 6 * 5) % 12, 0);
        AddBackStitch(*doc, 0, 0, 10, 10, 2);
        AddBackStitch(*doc, 5, 20, 30, 20, 4);
        doc->SetUi(&ui);
        target = dir.filePath(QStringLiteral("chart.pdf"));
        ui.answer = target;
    }
    // An assertion that ends a test early can skip the test's own reset, so the variable is
    // cleared here as well and cannot reach the next test.
    ~PublishPdfTest() override { qunsetenv("TMPDIR"); }

    PrintTestApp app;
    PublishUi ui;
    QTemporaryDir dir;
    QString target;
    // Declared last and so destroyed first: the document holds the address of ui, which must
    // outlive it.
    std::unique_ptr<CLacewyn40Doc> doc;
};

// The parameter is the number of chart pages per side, so a value n stands for n * n chart pages.
class PublishPagesTest : public PublishPdfTest, public ::testing::WithParamInterface<int> {};

TEST_P(PublishPagesTest, SampleChartAndKeyPagesOnA4) {
    const int n = GetParam();
    App().Options().printFit = n;
    ASSERT_TRUE(publish::PublishPdf(*doc, true, true, true))
        << ui.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.filters, QStringList{QStringLiteral("PDF Files (*.pdf)|pdf")});
    const int keyPages = print::CountColors(*doc, true);
    ASSERT_GT(keyPages, 1); // colour rows and back-stitch rows
    // One sample page, n * n chart pages, then the key: 2 pages before the key for n = 1, and 10
    // for n = 3.
    EXPECT_EQ(PdfInfo(target, QStringLiteral("Pages")).toInt(), 1 + n * n + keyPages);
    // 8.27 by 11.69 inches at 72 points per inch are 595.44 by 841.68 points; the file carries the
    // whole points below them.
    EXPECT_TRUE(PdfInfo(target, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 841 pts")));
    int code = -1;
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(doc->m_print.headerPageCount, 1 + n * n + keyPages);
    // The running page number ends one past the total, so code that draws a page after an export
    // must set it again.
    EXPECT_EQ(doc->m_print.headerPage, 2 + n * n + keyPages);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("chart.pdf")});
    EXPECT_TRUE(ui.texts.isEmpty());
}

// Pages written into the PDF as they come give the very file that keeping every page's JPEG in
// a file of its own and writing the whole PDF at the end gives.
TEST_P(PublishPagesTest, PagesWrittenAsTheyComeGiveTheFileOfPageFilesWrittenAtTheEnd) {
    App().Options().printFit = GetParam();
    ASSERT_TRUE(publish::PublishPdf(*doc, true, true, true));
    // The size is in inches: 1654 by 2338 pixels on this page are 200 pixels per inch in both
    // directions.
    PdfDocument *pdf = PdfBeginDocument(8.27, 11.69);
    ASSERT_NE(pdf, nullptr);
    int pages = 0;
    // A failed ASSERT in this lambda returns from the lambda alone, not from the test.
    publish::ForEachPublishedPage(*doc, true, true, true, [&](const publish::PageDrawing &draw) {
        const std::vector<unsigned char> jpeg = publish::EncodePageJpeg(publish::DrawPdfPage(draw));
        const QString path = dir.filePath(QStringLiteral("page%1.jpg").arg(++pages));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(jpeg.data()), static_cast<qint64>(jpeg.size()));
        file.close();
        ASSERT_EQ(
            PdfAddJpegFile(pdf, 1654, 2338, static_cast<unsigned>(jpeg.size()), path.toStdString(), true), 0);
    });
    const QString expected = dir.filePath(QStringLiteral("expected.pdf"));
    std::FILE *file = std::fopen(expected.toLocal8Bit().constData(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(PdfWriteToFile(pdf, file), 0);
    std::fclose(file);
    // Equality to the byte also requires that nothing varying between two runs, such as a creation
    // time, enters the file.
    EXPECT_EQ(BytesOf(target), BytesOf(expected));
    // Proves that key pages were part of the comparison, beyond the sample and the chart pages.
    EXPECT_GT(pages, 1 + GetParam() * GetParam());
}

INSTANTIATE_TEST_SUITE_P(PagesPerSide, PublishPagesTest, ::testing::Values(1, 3));

TEST_F(PublishPdfTest, ChartPageShowsTheColourBlocksPage) {
    App().Options().printFit = 1;
    ASSERT_TRUE(publish::PublishPdf(*doc, true, true, true));
    // With -singlefile, pdftocairo adds just ".png" to this prefix, no page number. Page 2 is the
    // chart page, as the sample comes first, and the requested scale gives one output pixel for
    // each pixel of the embedded image.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    int code = -1;
    // pdftoppm resamples the page's image by its sub-point fit and blurs it (24 dB even against
    // the embedded JPEG itself); poppler's cairo renderer shows the image's own pixels.
    RunTool(QStringLiteral("pdftocairo"),
            {"-png", "-f", "2", "-l", "2", "-singlefile", "-scale-to-x", "1654", "-scale-to-y", "2338",
             target, prefix},
            &code);
    const QImage shown(prefix + QStringLiteral(".png"));
    ASSERT_EQ(shown.size(), QSize(1654, 2338));

    // The export has moved these fields past the last page. They are put back to the second page
    // of 2 + key pages, so that the reference is drawn from the same state as the published page.
    doc->m_print.printPage = 1;
    doc->m_print.headerPage = 2;
    doc->m_print.headerPageCount = 2 + print::CountColors(*doc, true);
    QImage expected(1654, 2338, QImage::Format_RGB888);
    expected.fill(Qt::white);
    {
        QPainter dc(&expected);
        dc.setFont(platform::pointFont(QStringLiteral("Arial"), 120, expected));
        print::DrawColorBlocksPage(*doc, dc, doc->m_pStitchImage.get(), 1, true, {110, 110, 1544, 2228});
    }
    // The published page went through lossy JPEG coding, so closeness is asked for instead of
    // equality.
    EXPECT_GE(Psnr(shown, expected), 30.0);
}

// Publish's 24-bit pages take the pixel writers; an image the painter alone paints must come out
// the same, pixel for pixel: block and symbol pages, one and 3 x 3 pages per side, whole cells,
// quarters and three-quarter stitches, marked grid lines.
TEST_F(PublishPdfTest, PixelWritersDrawWhatThePainterDraws) {
    // Every cell whose x + y is a multiple of 7 is changed, with last arguments from 17 to 28.
    // Cell (3, 4) gets colour 7 and 17 + (3 + 8) % 12 = 28.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x + y) % 7 == 0)
                SetCell(*doc, x, y, (x + y) % 12, 17 + (x + 2 * y) % 12);
    // Each entry runs twice, through DrawPdfPage and on a plain painter, and both runs must start
    // from the same print state.
    const std::function<void(QPainter &, const RECT &)> pages[] = {
        [&](QPainter &dc, const RECT &area) {
            print::DrawColorBlocksPage(*doc, dc, doc->m_pStitchImage.get(), 1, true, area);
        },
        [&](QPainter &dc, const RECT &area) {
            print::DrawColorBlocksPage(*doc, dc, doc->m_pStitchImage.get(), 3, true, area);
        },
        [&](QPainter &dc, const RECT &area) {
            print::DrawColorBlocksPage(*doc, dc, doc->m_pStitchImage.get(), 1, false, area);
        },
        [&](QPainter &dc, const RECT &area) {
            print::DrawChartPage(*doc, dc, doc->m_pStitchImage.get(), 3, 1, area);
        },
    };
    for (size_t i = 0; i < std::size(pages); ++i) {
        doc->m_print.printPage = 4; // the middle part of 3 x 3
        const QImage written = publish::DrawPdfPage(pages[i]);
        // Non-premultiplied ARGB32 is never written directly.
        QImage painted(written.size(), QImage::Format_ARGB32);
        // Opaque white matches the blank page and leaves full alpha, so the later conversion to
        // RGB888 does not alter the background.
        painted.fill(Qt::white);
        {
            QPainter dc(&painted);
            dc.setFont(platform::pointFont(QStringLiteral("Arial"), 120, painted));
            pages[i](dc, {110, 110, 1544, 2228});
        }
        // No JPEG coding lies between the two images, so exact equality is possible; the
        // conversion is needed because images of different formats do not compare equal here.
        EXPECT_EQ(written, painted.convertToFormat(QImage::Format_RGB888)) << "page " << i;
    }
}

TEST_F(PublishPdfTest, SymbolChartPagesWithoutSampleOrKey) {
    App().Options().printFit = 2;
    ASSERT_TRUE(publish::PublishPdf(*doc, false, false, false));
    // Two pages per side give 2 * 2 = 4 chart pages, with nothing before or after them.
    EXPECT_EQ(PdfInfo(target, QStringLiteral("Pages")).toInt(), 4);
    EXPECT_EQ(doc->m_print.headerPageCount, 4);
}

TEST_F(PublishPdfTest, FailuresKeepThePreviousFileAndLeaveNothingBehind) {
    // arrange runs after the log and the answer have been reset, so a case changes just what makes
    // it fail. message is the full text of the one box expected.
    struct Case {
        const char *name;
        std::function<void(PublishPdfTest &)> arrange;
        QString message;
    };
    const Case cases[] = {
        {"target folder missing",
         [](PublishPdfTest &t) { t.ui.answer = t.dir.filePath(QStringLiteral("missing/chart.pdf")); },
         QStringLiteral("Can't open file!\n%1\nNo such file or directory")
             .arg(dir.filePath("missing/chart.pdf"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray previous("%PDF-1.3 the previous export\n");
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(previous);
        }
        ui.texts.clear();
        ui.answer = target;
        c.arrange(*this);
        // Listed after arrange, so whatever a case sets up itself counts as present before the
        // export.
        const QStringList before = FolderEntries(dir.path());
        EXPECT_FALSE(publish::PublishPdf(*doc, true, true, true));
        EXPECT_EQ(ui.texts, QStringList{c.message});
        // The earlier file is checked at target even when the case sent the export to another
        // path.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), previous);
        EXPECT_EQ(FolderEntries(dir.path()), before);
        qunsetenv("TMPDIR");
    }
}

// The pages go from memory straight into the PDF: a missing or unwritable temporary folder
// does not matter.
TEST_F(PublishPdfTest, PublishingNeedsNoTemporaryFolder) {
    const struct {
        const char *name;
        QByteArray folder;
    } cases[] = {
        {"temporary folder missing", QFile::encodeName(dir.filePath(QStringLiteral("missing/tmp")))},
        // Not even root can make a folder there.
        {"temporary folder unwritable", "/proc"},
    };
    App().Options().printFit = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the second turn could count the pages of the file the first turn wrote.
        QFile::remove(target);
        qputenv("TMPDIR", c.folder);
        EXPECT_TRUE(publish::PublishPdf(*doc, true, true, true));
        // Reset before pdfinfo runs, so the tool does not inherit the odd folder.
        qunsetenv("TMPDIR");
        EXPECT_TRUE(ui.texts.isEmpty());
        EXPECT_EQ(PdfInfo(target, QStringLiteral("Pages")).toInt(), 2 + print::CountColors(*doc, true));
        // Also shows that the missing temporary folder was not created inside dir.
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("chart.pdf")});
    }
}

// A disk that fills while the PDF is written (here: a file size limit below the PDF's size)
// names the file and the reason, and keeps the previous file.
TEST_F(PublishPdfTest, AFailedWriteNamesTheFileAndTheReason) {
    App().Options().printFit = 1;
    ASSERT_TRUE(publish::PublishPdf(*doc, true, true, true));
    // A first complete export supplies the size from which the limit is derived, so the test holds
    // no fixed byte count.
    const qint64 whole = QFileInfo(target).size();
    QFile::remove(target);
    // Every page picture is far smaller than the whole PDF, so only the PDF meets the limit.

    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit limited = before;
    // The limit falls 2048 bytes short of the whole file, so the export fails close to its end,
    // after most of the data is out. Lowering just the soft limit allows it to be raised again
    // afterwards.
    limited.rlim_cur = static_cast<rlim_t>(whole - 2048);
    // Crossing the limit raises SIGXFSZ, which by default kills the process. Once ignored, the
    // write fails with EFBIG instead, whose text is the "File too large" expected below. This must
    // precede setrlimit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool published = publish::PublishPdf(*doc, true, true, true);
    // The limit covers the whole process, so it is lifted before any check can write output, and
    // the signal handler returns only after that.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(published);
    EXPECT_EQ(ui.texts, QStringList{QStringLiteral("Can't open file!\n%1\nFile too large").arg(target)});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

// A page that cannot be drawn ends the export wherever it comes, while the page before it is
// being encoded: the user is told, the previous file stays and no temporary is left behind.
TEST_F(PublishPdfTest, APageThatCannotBeDrawnKeepsThePreviousFile) {
    const QByteArray previous("%PDF-1.3 the previous export\n");
    // A page that draws without trouble, used for every position except the failing one.
    const publish::PageDrawing band = [](QPainter &dc, const RECT &area) {
        dc.fillRect(area.left, area.top, 400, 60, Qt::blue);
    };
    // The failing page is the first, with none before it; the second, with one before it; and the
    // fifth of six, with pages on both sides.
    for (const int failing : {0, 1, 4}) {
        SCOPED_TRACE(failing);
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(previous);
        }
        ui.texts.clear();
        // WritePdf hands the callback a sink for pages, which lets the test choose their order and
        // content without a document.
        const bool written = publish::WritePdf(ui, target, [&](const publish::PageSink &add) {
            for (int k = 0; k < 6; ++k)
                add(k == failing
                        ? publish::PageDrawing([](QPainter &, const RECT &) { throw std::bad_alloc(); })
                        : band);
        });
        EXPECT_FALSE(written);
        // The bad_alloc must end as one message and a false result, not escape to the caller.
        EXPECT_EQ(ui.texts,
                  QStringList{QStringLiteral("There is not enough memory for a picture of this size.")});
        EXPECT_EQ(BytesOf(target), previous);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("chart.pdf")});
    }
}

TEST_F(PublishPdfTest, CancelledFileDialogDoesNothing) {
    // An empty path is how the dialog reports a cancel. It is no error, so the result is false
    // without a message.
    ui.answer.clear();
    EXPECT_FALSE(publish::PublishPdf(*doc, true, true, true));
    EXPECT_TRUE(ui.texts.isEmpty());
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

TEST(PdfPageTest, PageIsWhiteA4WithTheDrawingAreaInset) {
    RECT seen{};
    const QImage page = publish::DrawPdfPage([&](QPainter &dc, const RECT &area) {
        // Copied out because the area is passed to the callback by reference; the checks on it
        // follow after drawing.
        seen = area;
        EXPECT_EQ(dc.font().family(), QStringLiteral("Arial"));
    });
    EXPECT_EQ(page.size(), QSize(1654, 2338));
    EXPECT_EQ(page.format(), QImage::Format_RGB888);
    EXPECT_EQ(page.logicalDpiX(), 96);
    // A point near the middle of the page, where the callback drew nothing.
    EXPECT_EQ(page.pixel(800, 1200), qRgb(255, 255, 255));
    // The inset is 110 pixels on each side: 1654 - 110 = 1544 and 2338 - 110 = 2228.
    EXPECT_EQ(seen.left, 110);
    EXPECT_EQ(seen.top, 110);
    EXPECT_EQ(seen.right, 1544);
    EXPECT_EQ(seen.bottom, 2228);
}

TEST(PdfPageTest, EncodedPageReadsBackThroughDjpeg) {
    QTemporaryDir dir;
    const QImage page = publish::DrawPdfPage(
        [](QPainter &dc, const RECT &area) { dc.fillRect(area.left, area.top, 200, 100, Qt::red); });
    const std::vector<unsigned char> jpeg = publish::EncodePageJpeg(page);
    QProcess djpeg;
    // Without a file name djpeg reads the JPEG from standard input and writes a PPM picture to
    // standard output, so a separate decoder judges the bytes.
    djpeg.start(QStringLiteral("djpeg"));
    ASSERT_TRUE(djpeg.waitForStarted(60000));
    djpeg.write(reinterpret_cast<const char *>(jpeg.data()), static_cast<qint64>(jpeg.size()));
    // djpeg may wait for more input until it sees the end of the stream, so the channel is closed
    // before the wait.
    djpeg.closeWriteChannel();
    ASSERT_TRUE(djpeg.waitForFinished(60000));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(djpeg.readAllStandardOutput(), "PPM"));
    EXPECT_GE(Psnr(decoded, page), 30.0);
}

// One picture is drawn and coded again for every page: whatever a page left, the next begins
// white, and its JPEG is the very file a page drawn alone gives.
TEST(PdfPageTest, EveryPageOfADocumentBeginsWhite) {
    QTemporaryDir dir;
    // Covers the entire page, margins included, so any pixel not cleared for the next page shows
    // up black.
    const publish::PageDrawing full = [](QPainter &dc, const RECT &) {
        dc.fillRect(0, 0, publish::kPageWidth, publish::kPageHeight, Qt::black);
    };
    const publish::PageDrawing small = [](QPainter &dc, const RECT &area) {
        dc.fillRect(area.left, area.top + 500, 300, 40, Qt::red);
    };
    const publish::PageDrawing nothing = [](QPainter &, const RECT &) {};
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    {
        std::FILE *file = std::fopen(pdf.toLocal8Bit().constData(), "wb");
        ASSERT_NE(file, nullptr);
        publish::PdfPages pages(file);
        // A black page precedes both pages under test, the second and the fourth.
        pages.AddPage(full);
        pages.AddPage(small);
        pages.AddPage(full);
        pages.AddPage(nothing);
        EXPECT_TRUE(pages.Finish());
        std::fclose(file);
    }
    int code = -1;
    // With -j, pdfimages writes JPEG images out as they are stored and numbers them from 000, so
    // image-001 is the second page and image-003 the fourth.
    RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), pdf, dir.filePath(QStringLiteral("image"))},
            &code);
    ASSERT_EQ(code, 0);
    const struct {
        const char *image;
        const publish::PageDrawing &draw;
    } cases[] = {{"image-001.jpg", small}, {"image-003.jpg", nothing}};
    for (const auto &c : cases) {
        // Draws the page on a picture of its own; equal bytes then show that neither drawing nor
        // coding carried anything over from the page before.
        const std::vector<unsigned char> alone = publish::EncodePageJpeg(publish::DrawPdfPage(c.draw));
        const QByteArray expected(reinterpret_cast<const char *>(alone.data()),
                                  static_cast<qsizetype>(alone.size()));
        EXPECT_EQ(BytesOf(dir.filePath(QString::fromLatin1(c.image))), expected) << c.image;
    }
}

} // namespace
} // namespace lacewyn
