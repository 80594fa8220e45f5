#pragma once
// The pages of one PDF being published: each page is drawn on a white A4 picture at 200 pixels
// per inch, encoded as JPEG in memory and written into the PDF file at once; the file's end
// follows once every page is there. A page is encoded and written on a second thread while the
// next is drawn, into a second picture.
#include <platform/win32/records.h>

#include <QImage>

#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

class QPainter;
struct PdfDocument;

namespace lacewyn::publish {

// A failed write of the PDF file, with the system's reason.
class PdfWriteError : public std::system_error {
public:
    using std::system_error::system_error;
};

inline constexpr int kPageWidth = 1654; // A4 at 200 pixels per inch
inline constexpr int kPageHeight = 2338;
// The drawing area: the page inset by min(width, height) / 15 on every side.
inline constexpr int kPageInset = std::min(kPageWidth, kPageHeight) / 15;
inline constexpr RECT kPageRect{0, 0, kPageWidth, kPageHeight};
inline constexpr RECT kDrawingArea{kPageInset, kPageInset, kPageWidth - kPageInset, kPageHeight - kPageInset};

using PageDrawing = std::function<void(QPainter &dc, const RECT &area)>;

// A white 1654 x 2338 RGB picture at the display's 96 dpi with draw run inside the drawing
// area under the 12-point "Arial" page font. Throws std::bad_alloc when it cannot be allocated.
QImage DrawPdfPage(const PageDrawing &draw);
// The same into page, whose memory is kept when it already is such a picture: a fresh page's
// memory costs a page fault on every 4 KiB of it.
void DrawPdfPage(const PageDrawing &draw, QImage &page);

// The picture as the program's page JPEG (quality 75, 2 x 1 luma, one quantisation segment,
// 300 dpi).
std::vector<unsigned char> EncodePageJpeg(const QImage &page);

class BackgroundJob;

class PdfPages {
public:
    // Begins an A4 document whose bytes go to file (binary, the caller's to close afterwards).
    explicit PdfPages(std::FILE *file);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // Draws the next page and has it encoded and added to the document while the caller goes on;
    // pages past the writer's limit are left out. Throws what drawing throws, and PdfWriteError,
    // Pelcodo::Error and std::bad_alloc from the previous page's encoding and writing.
    void AddPage(const PageDrawing &draw);
    // Waits for the last page (throwing as AddPage), ends the document and writes the file's end;
    // false when a write failed. The document is gone afterwards in any case.
    bool Finish();

private:
    std::FILE *file_;
    struct Discard {
        void operator()(PdfDocument *doc) const;
    };
    // Encodes page_[slot] and writes it into the document, noting the rows to make white again.
    void EncodeAndWrite(int slot);

    std::unique_ptr<PdfDocument, Discard> doc_;
    QImage page_[2];                  // one drawn while the other is encoded
    std::vector<int> inkedRows_[2];   // the rows of the picture's last page that are not white
    int next_ = 0;                    // the picture the next page is drawn into
    std::vector<unsigned char> jpeg_; // coded again for every page
    // Last, so it ends, its page with it, before anything it uses goes.
    std::unique_ptr<BackgroundJob> encoder_;
};

} // namespace lacewyn::publish
