// The pages of a PDF are drawn in turns into two pictures, each encoded and written on a second
// thread while the next is drawn.
#include "support/pdf_tools.h"

#include <lacewyn/render/publish/pdf_pages.h>

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace lacewyn {
namespace {

using print::testing_support::QpdfChecks;
using print::testing_support::RunTool;

struct CloseFile {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// A page told apart by a band of its own colour at its own height.
publish::PageDrawing Band(int k) {
    return [k](QPainter &dc, const RECT &area) {
        dc.fillRect(area.left, area.top + 200 * k, 600, 80, QColor::fromHsv(40 * k % 360, 255, 200));
    };
}

const publish::PageDrawing kBlackPage = [](QPainter &dc, const RECT &) {
    dc.fillRect(0, 0, publish::kPageWidth, publish::kPageHeight, Qt::black);
};

const publish::PageDrawing kUndrawablePage = [](QPainter &, const RECT &) { throw std::bad_alloc(); };

QByteArray BytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each page is the JPEG it gives drawn alone, in its place, whatever the page before it in the
// same picture left there.
TEST(PdfPagesInTurns, PagesReachTheFileInTheirOrder) {
    QTemporaryDir dir;
    const std::vector<publish::PageDrawing> drawings = {kBlackPage, kBlackPage, Band(1), Band(2), Band(3)};
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    {
        const File file(std::fopen(QFile::encodeName(pdf).constData(), "wb"));
        ASSERT_TRUE(file);
        publish::PdfPages pages(file.get());
        for (const publish::PageDrawing &draw : drawings)
            pages.AddPage(draw);
        EXPECT_TRUE(pages.Finish());
    }
    EXPECT_TRUE(QpdfChecks(pdf));
    int code = -1;
    RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), pdf, dir.filePath(QStringLiteral("image"))},
            &code);
    ASSERT_EQ(code, 0);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const std::vector<unsigned char> alone = publish::EncodePageJpeg(publish::DrawPdfPage(drawings[i]));
        const QString image = dir.filePath(QStringLiteral("image-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(BytesOf(image), QByteArray(reinterpret_cast<const char *>(alone.data()),
                                             static_cast<qsizetype>(alone.size())))
            << "page " << i;
    }
}

// The drawing's failure reaches the caller at once, while the page before it is still being
// encoded, and the document ends cleanly.
TEST(PdfPagesInTurns, APageThatCannotBeDrawnStopsTheDocument) {
    for (const int failing : {0, 1, 2}) {
        SCOPED_TRACE(failing);
        const File file(std::tmpfile());
        ASSERT_TRUE(file);
        publish::PdfPages pages(file.get());
        int added = 0;
        EXPECT_THROW(
            for (int k = 0; k < 4; ++k) {
                pages.AddPage(k == failing ? kUndrawablePage : Band(k));
                ++added;
            },
            std::bad_alloc);
        EXPECT_EQ(added, failing);
    }
}

// A page written on the second thread to a full disk fails the next page or the document's end
// with the system's reason.
TEST(PdfPagesInTurns, AFullDiskFailsTheDocument) {
    for (const int pageCount : {1, 3}) {
        SCOPED_TRACE(pageCount);
        const File file(std::fopen("/dev/full", "wb"));
        ASSERT_TRUE(file);
        publish::PdfPages pages(file.get());
        try {
            for (int k = 0; k < pageCount; ++k)
                pages.AddPage(Band(k));
            pages.Finish();
            ADD_FAILURE() << "the full disk went unnoticed";
        } catch (const publish::PdfWriteError &e) {
            EXPECT_EQ(e.code().value(), ENOSPC);
        }
    }
}

} // namespace
} // namespace lacewyn
