#include <lacewyn/render/publish/pdf_pages.h>

#include "background_job.h"

#include <pdfwriter/pdf_writer.h>
#include <pelcodo/coder.h>
#include <platform/gdi/gdi.h>

#include <QPainter>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>

namespace lacewyn::publish {

namespace {

constexpr double kA4WidthInches = 8.27;
constexpr double kA4HeightInches = 11.69;
constexpr int kQuality = 75;
// The JPEG states 300 dots per inch although the page is drawn at 200, as it always has.
constexpr short kStatedDpi = 300;
constexpr int kDotsPerInch = 2;

struct DeleteCoder {
    void operator()(Pelcodo::Coder *coder) const { Pelcodo::DeleteCoder(coder); }
};

// The coder's bytes appended to a vector whose room is kept from page to page.
class JpegBytes final : public Pelcodo::OStream {
public:
    explicit JpegBytes(std::vector<unsigned char> &bytes) : bytes_(bytes) {}
    void Write(const void *data, unsigned length) override {
        const auto *begin = static_cast<const unsigned char *>(data);
        bytes_.insert(bytes_.end(), begin, begin + length);
    }
    void Finish() override {}

private:
    std::vector<unsigned char> &bytes_;
};

// Reading a row is cheaper than writing it: many rows of a page stay white.
bool AllWhite(const uchar *bytes, std::size_t count) {
    uint64_t all = ~uint64_t{0};
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        all &= word;
    }
    for (; i < count; ++i)
        all &= ~uint64_t{0xFF} | bytes[i];
    return all == ~uint64_t{0};
}

// A fresh page picture in 2 MiB pages where the system offers them: in 4 KiB pages its first
// clearing costs more in page faults than in writing.
QImage NewPagePicture() {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    constexpr qsizetype kStride = (kPageWidth * 3 + 3) & ~qsizetype{3}; // QImage's own 32-bit rows
    constexpr std::size_t kBytes = (std::size_t{kStride} * kPageHeight + kHugePage - 1) & ~(kHugePage - 1);
    void *memory = std::aligned_alloc(kHugePage, kBytes);
    if (memory == nullptr)
        return {};
    madvise(memory, kBytes, MADV_HUGEPAGE); // a hint: 4 KiB pages serve as well
    QImage page(static_cast<uchar *>(memory), kPageWidth, kPageHeight, kStride, QImage::Format_RGB888,
                std::free, memory);
    if (page.isNull())
        std::free(memory);
    return page;
}

// Makes page a white page picture. A new one is cleared whole, as is a used one when inked is
// null; otherwise only the rows inked lists, as encoding the previous page found them.
void MakeWhitePage(QImage &page, std::vector<int> *inked) {
    // Default metrics: 96 dpi, as the display-compatible memory context had.
    if (page.size() != QSize(kPageWidth, kPageHeight) || page.format() != QImage::Format_RGB888 ||
        page.logicalDpiX() != 96 || page.logicalDpiY() != 96) {
        page = NewPagePicture();
        inked = nullptr;
    }
    if (page.isNull())
        throw std::bad_alloc();
    // White is every byte 0xFF; QImage::fill would go pixel by pixel through the 24-bit format.
    if (!inked) {
        std::memset(page.bits(), 0xFF, static_cast<std::size_t>(page.sizeInBytes()));
        return;
    }
    uchar *const bits = page.bits();
    const std::size_t stride = static_cast<std::size_t>(page.bytesPerLine());
    for (const int y : *inked)
        std::memset(bits + y * stride, 0xFF, stride);
    inked->clear();
}

void DrawOnPdfPage(const PageDrawing &draw, QImage &page, std::vector<int> *inked) {
    MakeWhitePage(page, inked);
    QPainter dc(&page);
    // The memory context's default font, never the desktop's.
    dc.setFont(platform::pointFont(QStringLiteral("Arial"), 120, page));
    draw(dc, kDrawingArea);
}

// Sends what the file holds so far on its way to the disk, so that the sync which ends the export
// waits for less. Throws PdfWriteError when the file cannot take it.
void StartWriteBack(std::FILE *file) {
    errno = 0;
    if (std::fflush(file) != 0)
        throw PdfWriteError(errno != 0 ? errno : EIO, std::generic_category());
    // A hint: files that cannot take it (pipes, devices) are written all the same.
    sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Replaces jpeg by the page's JPEG; afterRow(y) runs once row y is coded.
template <typename AfterRow>
void EncodeRows(const QImage &page, std::vector<unsigned char> &jpeg, AfterRow afterRow) {
    jpeg.clear();
    JpegBytes stream(jpeg);
    std::unique_ptr<Pelcodo::Coder, DeleteCoder> coder(
        Pelcodo::CreateCoder(&stream, page.width(), page.height(), true, kQuality, true, true, kDotsPerInch,
                             kStatedDpi, kStatedDpi));
    // The picture's lines are already top-down red, green, blue.
    for (int y = 0; y < page.height(); ++y) {
        coder->WriteRow(page.constScanLine(y));
        afterRow(y);
    }
}

} // namespace

QImage DrawPdfPage(const PageDrawing &draw) {
    QImage page;
    DrawPdfPage(draw, page);
    return page;
}

void DrawPdfPage(const PageDrawing &draw, QImage &page) {
    DrawOnPdfPage(draw, page, nullptr);
}

std::vector<unsigned char> EncodePageJpeg(const QImage &page) {
    std::vector<unsigned char> jpeg;
    EncodeRows(page, jpeg, [](int) {});
    return jpeg;
}

void PdfPages::Discard::operator()(PdfDocument *doc) const {
    PdfDiscardDocument(doc);
}

PdfPages::PdfPages(std::FILE *file) : file_(file) {
    doc_.reset(PdfBeginDocument(kA4WidthInches, kA4HeightInches));
    if (!doc_)
        throw std::bad_alloc();
    encoder_ = std::make_unique<BackgroundJob>();
    // The second picture is made white on the second thread while the first page is drawn. Its
    // memory comes from this thread, whose freed memory the allocator keeps for the next use; a
    // second thread's is given back and costs a page fault on every page again.
    page_[1] = NewPagePicture();
    encoder_->Start([this] { MakeWhitePage(page_[1], nullptr); });
}

PdfPages::~PdfPages() = default;

void PdfPages::AddPage(const PageDrawing &draw) {
    // The encoder finished with this picture before it took the page in the other one.
    const int slot = next_;
    DrawOnPdfPage(draw, page_[slot], &inkedRows_[slot]);
    // Pages reach the document in their order: this one waits for the previous one.
    encoder_->Start([this, slot] { EncodeAndWrite(slot); });
    next_ = 1 - slot;
}

void PdfPages::EncodeAndWrite(int slot) {
    const QImage &page = page_[slot];
    // The rows the drawing inked are noted while they are in the cache: the drawing thread, which
    // has time to spare, makes only those white again for the picture's next page.
    std::vector<int> &inked = inkedRows_[slot];
    EncodeRows(page, jpeg_, [&](int y) {
        if (!AllWhite(page.constScanLine(y), static_cast<std::size_t>(page.bytesPerLine())))
            inked.push_back(y);
    });
    // Past the writer's page limit the page is left out and the export goes on.
    errno = 0;
    if (PdfWriteJpegPage(doc_.get(), file_, kPageWidth, kPageHeight, static_cast<unsigned>(jpeg_.size()),
                         jpeg_.data(), true) != 0 &&
        std::ferror(file_))
        throw PdfWriteError(errno != 0 ? errno : EIO, std::generic_category());
    StartWriteBack(file_);
}

bool PdfPages::Finish() {
    encoder_->Wait();
    PdfEndDocument(doc_.get());
    return PdfWriteToFile(doc_.release(), file_) == 0;
}

} // namespace lacewyn::publish
