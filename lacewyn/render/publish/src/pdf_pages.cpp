#include <lacewyn/render/publish/pdf_pages.h>

#include <pdfwriter/pdf_writer.h>
#include <pelcodo/coder.h>
#include <platform/gdi/gdi.h>
#include <streams/oss_stream.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <new>

namespace lacewyn::publish {

namespace {

constexpr double kA4WidthInches = 8.27;
constexpr double kA4HeightInches = 11.69;
constexpr int kQuality = 75;
// The JPEG states 300 dots per inch although the page is drawn at 200, as it always has.
constexpr short kStatedDpi = 300;
constexpr int kDotsPerInch = 2;

struct CloseFile {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
struct DeleteCoder {
    void operator()(Pelcodo::Coder *coder) const { Pelcodo::DeleteCoder(coder); }
};

QString PageFileName(const char *prefix, int number) {
    return QString::asprintf("%s%X.TMP.jpg", prefix, static_cast<unsigned>(number));
}

} // namespace

QImage DrawPdfPage(const PageDrawing &draw) {
    QImage page;
    DrawPdfPage(draw, page);
    return page;
}

void DrawPdfPage(const PageDrawing &draw, QImage &page) {
    // Default metrics: 96 dpi, as the display-compatible memory context had.
    if (page.size() != QSize(kPageWidth, kPageHeight) || page.format() != QImage::Format_RGB888 ||
        page.logicalDpiX() != 96 || page.logicalDpiY() != 96)
        page = QImage(kPageWidth, kPageHeight, QImage::Format_RGB888);
    if (page.isNull())
        throw std::bad_alloc();
    // White is every byte 0xFF; QImage::fill would go pixel by pixel through the 24-bit format.
    std::memset(page.bits(), 0xFF, static_cast<std::size_t>(page.sizeInBytes()));
    QPainter dc(&page);
    // The memory context's default font, never the desktop's.
    dc.setFont(platform::pointFont(QStringLiteral("Arial"), 120, page));
    draw(dc, kDrawingArea);
}

unsigned EncodePageJpeg(const QImage &page, const std::filesystem::path &path) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw PublishError("Can't open TEMP file!");
    // Large writes: the coded page reaches the file in few system calls.
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);
    OSSStream stream(file.get());
    {
        std::unique_ptr<Pelcodo::Coder, DeleteCoder> coder(
            Pelcodo::CreateCoder(&stream, page.width(), page.height(), true, kQuality, true, true,
                                 kDotsPerInch, kStatedDpi, kStatedDpi));
        // The picture's lines are already top-down red, green, blue.
        for (int y = 0; y < page.height(); ++y)
            coder->WriteRow(page.constScanLine(y));
    }
    if (std::fclose(file.release()) != 0)
        throw Pelcodo::Error();
    return static_cast<unsigned>(stream.Count());
}

void PdfPages::Discard::operator()(PdfDocument *doc) const {
    PdfDiscardDocument(doc);
}

PdfPages::PdfPages() {
    // Qt answers an empty path when the system's temporary folder does not exist.
    const QString temporary = QDir::tempPath();
    if (!temporary.isEmpty())
        folder_ = std::make_unique<QTemporaryDir>(temporary + QStringLiteral("/lacewyn-pdf-XXXXXX"));
    if (!folder_ || !folder_->isValid())
        throw PublishError("Can't open TEMP folder!");
    doc_.reset(PdfBeginDocument(kA4WidthInches, kA4HeightInches));
    if (!doc_)
        throw std::bad_alloc();
}

PdfPages::~PdfPages() = default;

void PdfPages::AddPage(const char *prefix, int number, const PageDrawing &draw) {
    DrawPdfPage(draw, page_);
    const std::filesystem::path path = folder_->filePath(PageFileName(prefix, number)).toStdString();
    const unsigned length = EncodePageJpeg(page_, path);
    // Past the writer's page limit the page is left out and the export goes on.
    PdfAddJpegFile(doc_.get(), kPageWidth, kPageHeight, length, path, true);
}

bool PdfPages::WriteTo(std::FILE *file) {
    PdfEndDocument(doc_.get());
    return PdfWriteToFile(doc_.release(), file) == 0;
}

} // namespace lacewyn::publish
